#include "core/xlsx_file.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

XlsxFile::XlsxFile(const QString& path) : path_(path), temp_(path + u".part"_s) {
    wb_ = workbook_new(QFile::encodeName(temp_).constData());
    if (!wb_) error_ = u"无法创建文件：%1"_s.arg(QDir::toNativeSeparators(path_));
}

XlsxFile::~XlsxFile() {
    if (!wb_) return;
    workbook_close(wb_);
    QFile::remove(temp_);
}

bool XlsxFile::finish() {
    if (!wb_) return false;
    const lxw_error rc = workbook_close(wb_);
    wb_ = nullptr;
    if (rc != LXW_NO_ERROR) {
        QFile::remove(temp_);
        error_ = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) !=
        0) {
        QFile::remove(temp_);
        error_ = u"无法写入文件：%1"_s.arg(QDir::toNativeSeparators(path_));
        return false;
    }
    return true;
}
