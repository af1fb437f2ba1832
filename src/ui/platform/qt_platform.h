/*
 * Declares QtPlatform, the PlatformServices implementation backed by Qt dialogs, the clipboard,
 * QDesktopServices, QProcess and QSettings, with no data members of its own.
 */
#pragma once
// The platform services on Qt and the desktop's own tools.

#include "platform/platform_services.h"

class QWidget;

class QtPlatform : public PlatformServices {
public:
    // Message boxes are shown over the currently active window.
    MsgResult message(const QString& text, const QString& title, MsgButtons buttons,
                      MsgIcon icon) override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    // On false, error (when not null) receives the reason.
    bool openUrl(const QString& url, QString* error) override;
    bool openFile(const QString& path) override;
    QString askSaveFile(const QString& title, const QString& suggested,
                        const QString& filter) override;
    QString askOpenFile(const QString& title, const QString& folder,
                        const QString& filter) override;
    bool openInTextEditor(const QString& path) override;
    // minimized is accepted but not acted on.
    bool startProgram(const QString& program, const QStringList& arguments,
                      bool minimized) override;
    QString findProgram(const QStringList& names) override;
    // An unset value comes back as an empty string.
    QString setting(const QString& app, const QString& section, const QString& key) override;
    void setSetting(const QString& app, const QString& section, const QString& key,
                    const QString& value) override;
};
