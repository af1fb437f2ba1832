#pragma once
// An .xlsx workbook (libxlsxwriter) built in a private temporary folder and put in place
// whole when complete: the target is the old file or the whole new one, and nothing
// half-written ever carries the user's name or sits beside it.

#include <QString>
#include <QTemporaryDir>
#include <memory>

struct lxw_workbook;

class XlsxFile {
public:
    explicit XlsxFile(const QString& path);
    ~XlsxFile(); // an unfinished workbook is discarded
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    // Null when the temporary file could not be created (error() says so).
    lxw_workbook* workbook() const { return wb_; }
    // Writes the workbook and puts it in place; false with error() saying why.
    bool finish();
    const QString& error() const { return error_; }

private:
    QString path_, temp_;
    std::unique_ptr<QTemporaryDir> dir_; // private (0700), removed with the object
    lxw_workbook* wb_ = nullptr;
    QString error_;
};
