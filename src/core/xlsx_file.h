#pragma once
// An .xlsx workbook (libxlsxwriter) written under a temporary name beside its target and
// renamed over it when complete: the target is the old file or the whole new one.

#include <QString>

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
    lxw_workbook* wb_ = nullptr;
    QString error_;
};
