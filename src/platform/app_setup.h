#pragma once
// What both programs set up on their application object before any window: the names that
// locate the settings and data, and Qt's own texts in Chinese. No display name is set: the
// platform would append it to every window title, which already carries the title.

#include "platform/translations.h"

#include <QCoreApplication>

inline void setUpApplication(QCoreApplication& app) {
    QCoreApplication::setOrganizationName(QStringLiteral("sanma"));
    QCoreApplication::setApplicationName(QStringLiteral("sanma"));
    installChineseTranslations(app);
}
