#pragma once
// What the program asks of the desktop: message boxes, the clipboard, opening files and
// addresses, starting programs (never through a shell) and the per-user setting. One small
// interface so that windows can be driven by tests with a double that answers and records.

#include <QString>
#include <QStringList>

enum class MsgButtons { Ok, YesNo, OkCancel };
enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgResult { Ok, Cancel, Yes, No };

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual MsgResult message(const QString& text, const QString& title,
                              MsgButtons buttons = MsgButtons::Ok,
                              MsgIcon icon = MsgIcon::None) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    // Opens an address with the default browser; on failure `error` describes why.
    virtual bool openUrl(const QString& url, QString* error) = 0;
    // Opens a local file with its default application.
    virtual bool openFile(const QString& path) = 0;
    // Asks where to save a file; "" when the user cancels.
    virtual QString askSaveFile(const QString& title, const QString& suggested,
                                const QString& filter) = 0;
    // Asks for a file to open, starting in `folder`; "" when the user cancels.
    virtual QString askOpenFile(const QString& title, const QString& folder,
                                const QString& filter) = 0;
    // Opens a local file in the user's plain-text editor.
    virtual bool openInTextEditor(const QString& path) = 0;
    // Starts a program with an argument list, detached; false when it could not start.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              bool minimized = false) = 0;
    // The first of the given program names found on the search path, or "".
    virtual QString findProgram(const QStringList& names) = 0;
    // The per-user settings store, keyed by application, section and key.
    virtual QString setting(const QString& app, const QString& section, const QString& key) = 0;
    virtual void setSetting(const QString& app, const QString& section, const QString& key,
                            const QString& value) = 0;
};

// The folder a file dialog of one kind ("export", "import") opens in: the last one used for
// that kind, else the user's documents folder.
QString lastFolder(PlatformServices& p, const QString& kind);
// Remembers the folder of a file the user chose in a dialog of that kind.
void rememberFolder(PlatformServices& p, const QString& kind, const QString& filePath);
