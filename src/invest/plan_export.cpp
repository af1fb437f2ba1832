#include "invest/plan_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

QStringList exportTitleRows(const ExportTitles& t) {
    return {u"以下投资计划由《青岚数阵三码通析》软件提供"_s, u"青岚数阵网络科技有限公司"_s,
            u"客服电话："_s + t.phone + u"   "_s + u"网址："_s + t.webAddress,
            u"青岚数阵三码通析投资计划"_s, u" "_s};
}

bool exportPlan(const QString& path, const std::vector<PlanRow>& rows, const ExportTitles& t,
                QString* error) {
    // The workbook is written beside the target and renamed over it when complete.
    const QString temp = path + u".part"_s;
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* wb = workbook_new(tempName.constData());
    if (!wb) {
        if (error) *error = u"无法创建文件：%1"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "青岚数阵三码通析投资计划");
    lxw_format* left = workbook_add_format(wb);
    format_set_align(left, LXW_ALIGN_LEFT);
    worksheet_set_column(ws, 0, 12, 12, left);

    const QStringList titles = exportTitleRows(t);
    for (int r = 0; r < titles.size(); ++r)
        worksheet_merge_range(ws, lxw_row_t(r), 0, lxw_row_t(r), 12, titles[r].toUtf8().constData(),
                              left);
    const QStringList headers = planHeaders();
    for (int c = 0; c < headers.size(); ++c)
        worksheet_write_string(ws, 5, lxw_col_t(c), headers[c].toUtf8().constData(), left);
    lxw_row_t r = 6;
    for (const PlanRow& row : rows) {
        const QStringList texts = row.texts();
        for (int c = 0; c < texts.size(); ++c)
            worksheet_write_string(ws, r, lxw_col_t(c), texts[c].toUtf8().constData(), left);
        ++r;
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(temp);
        if (error) *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    // rename() replaces the old file in one step: it is the old or the new workbook.
    if (std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        if (error) *error = u"无法写入文件：%1"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
