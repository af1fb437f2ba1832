#pragma once
// Qt's own texts (standard buttons, the file dialog, message boxes) in Chinese, from Qt's
// translations (Debian: qt6-translations-l10n). Without them the texts stay English.
// They are looked for in the "translations" folder beside the program first (where the
// Windows installer puts them), then where Qt keeps them.

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

inline bool installChineseTranslations(QCoreApplication& app) {
    auto* qt = new QTranslator(&app);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (const QString& folder :
         {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (qt->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(qt);
            return true;
        }
    }
    delete qt;
    return false;
}
