/*
 * Implements PlatformServices with Qt and the desktop's own tools. It covers modal message boxes
 * and file dialogs over the active window, the application clipboard, and opening web addresses,
 * files, text editors and programs. Settings are stored through QSettings under a fixed
 * organisation name, with the caller's app as the application. No method keeps state between
 * calls.
 */
#include "ui/platform/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

MsgResult QtPlatform::message(const QString& text, const QString& title, MsgButtons buttons,
                              MsgIcon icon) {
    // With no active window the parent is null and the box is a top-level window.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title); // an empty caption stays empty
    box.setText(text);
    switch (icon) {
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    // None leaves the box with no icon.
    case MsgIcon::None:
        break;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    // exec returns the pressed standard button. Ok and any other code fall to default, which a
    // YesNo box reports as No and any other box as Ok.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    default:
        return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
}

void QtPlatform::setClipboardText(const QString& text) {
    // Nothing happens when no clipboard is available.
    if (QClipboard* c = QApplication::clipboard()) {
        c->clear();
        c->setText(text);
    }
}

QString QtPlatform::clipboardText() {
    QClipboard* c = QApplication::clipboard();
    return c ? c->text() : QString();
}

bool QtPlatform::openUrl(const QString& url, QString* error) {
    // Input without a scheme, such as a bare host name, becomes an http address. Only http and
    // https pass, so file and other schemes get 无效的地址.
    const QUrl u = QUrl::fromUserInput(url);
    if (!u.isValid() || (u.scheme() != u"http"_s && u.scheme() != u"https"_s)) {
        if (error) *error = u"无效的地址"_s;
        return false;
    }
    if (QDesktopServices::openUrl(u)) return true;
    if (error) *error = u"无法启动系统浏览器"_s;
    return false;
}

bool QtPlatform::openFile(const QString& path) {
    // A relative path is resolved against the current working directory.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString QtPlatform::askSaveFile(const QString& title, const QString& suggested,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

QString QtPlatform::askOpenFile(const QString& title, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

bool QtPlatform::openInTextEditor(const QString& path) {
    // A graphical plain-text editor when one is installed; otherwise the desktop's choice.
    const QString editor =
        findProgram({u"gnome-text-editor"_s, u"gedit"_s, u"mousepad"_s, u"kate"_s, u"kwrite"_s,
                     u"pluma"_s, u"xed"_s, u"leafpad"_s});
    // The first editor found, in list order, is used. If none is found or it fails to start, the
    // desktop's handler for the file opens it.
    if (!editor.isEmpty() && QProcess::startDetached(editor, {path})) return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// The flag for a minimised start is ignored; the result is only whether the process started.
bool QtPlatform::startProgram(const QString& program, const QStringList& arguments, bool) {
    // Minimised start is left to the window manager; the program runs detached, no shell.
    return QProcess::startDetached(program, arguments);
}

QString QtPlatform::findProgram(const QStringList& names) {
    for (const QString& n : names) {
        const QString p = QStandardPaths::findExecutable(n);
        // The first name found on the executable search path wins; none found gives an empty
        // string.
        if (!p.isEmpty()) return p;
    }
    return {};
}

QString QtPlatform::setting(const QString& app, const QString& section, const QString& key) {
    QSettings s(u"sanma"_s, app);
    // The key is "section/key", e.g. section Main and key Last become "Main/Last"; a missing key
    // reads as an empty string.
    return s.value(section + u'/' + key).toString();
}

void QtPlatform::setSetting(const QString& app, const QString& section, const QString& key,
                            const QString& value) {
    QSettings s(u"sanma"_s, app);
    s.setValue(section + u'/' + key, value);
}
