/*
 * Builds a libxlsxwriter workbook in a private temporary folder, then copies it to the user's path
 * with the same atomic write the histories use. The caller fills workbook() only when it is
 * non-null and calls finish once. finish closes the workbook, reads its bytes back and replaces
 * the target. A workbook still open when the object is destroyed is closed and its temporary file
 * deleted.
 */
#include "core/xlsx_file.h"

#include "core/data_files.h"
#include <QDir>
#include <QFile>

#include <cerrno>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

XlsxFile::XlsxFile(const QString& path)
    : path_(path),
      dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/sanma-xlsx-XXXXXX"_s)) {
    if (dir_->isValid()) {
        temp_ = dir_->filePath(u"workbook.xlsx"_s);
        wb_ = workbook_new(QFile::encodeName(temp_).constData());
    }
    // The error names the user's path, never the temporary one, whether the folder or the workbook
    // could not be made.
    if (!wb_) error_ = u"无法创建文件：%1"_s.arg(QDir::toNativeSeparators(path_));
}

XlsxFile::~XlsxFile() {
    // After finish, wb_ is null, so only an unfinished workbook is closed here and its file
    // removed.
    if (!wb_) return;
    workbook_close(wb_);
    QFile::remove(temp_);
}

bool XlsxFile::finish() {
    if (!wb_) return false;
    // errno is cleared before the close so that ENOSPC afterwards comes from this close and not
    // from an earlier call.
    errno = 0;
    const lxw_error rc = workbook_close(wb_);
    // The handle is gone after the close whatever it returned, so it is dropped before the error
    // check.
    wb_ = nullptr;
    if (rc != LXW_NO_ERROR) {
        const int err = errno;
        QFile::remove(temp_);
        error_ = writeFailureText(path_, err == ENOSPC ? u"磁盘已满"_s
                                                       : QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    // The finished workbook goes under the user's name whole, or not at all: its bytes are
    // written through the same durable replace as the histories.
    QFile written(temp_);
    const bool read = written.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? written.readAll() : QByteArray();
    written.close();
    QFile::remove(temp_);
    // This text is the reason reported when the temporary file cannot be read back.
    QString why = u"无法读回临时文件"_s;
    if (!read || !writeFileAtomically(path_, bytes, &why)) {
        error_ = writeFailureText(path_, why);
        return false;
    }
    return true;
}
