/*
 * Writes a plan to an xlsx workbook through libxlsxwriter. Title rows are merged across columns 0
 * to 12, the grid headers go on sheet row 6, and each plan row follows as numbers. XlsxFile owns
 * the workbook, and a failure to open or finish it is returned through its error text.
 */
#include "invest/plan_export.h"

#include "core/xlsx_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

// Five title rows: the web-address part is left out when it is empty, and the last row is a blank
// spacer before the headers.
QStringList exportTitleRows(const ExportTitles& t) {
    return {u"以下投资计划由《青岚数阵三码通析》软件提供"_s, u"青岚数阵网络科技有限公司"_s,
            u"客服电话："_s + t.phone +
                (t.webAddress.isEmpty() ? QString() : u"   "_s + u"网址："_s + t.webAddress),
            u"青岚数阵三码通析投资计划"_s, u" "_s};
}

bool exportPlan(const QString& path, const std::vector<PlanRow>& rows, const ExportTitles& t,
                QString* error) {
    XlsxFile file(path);
    lxw_workbook* wb = file.workbook();
    if (!wb) {
        if (error) *error = file.error();
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "青岚数阵三码通析投资计划");
    lxw_format* left = workbook_add_format(wb);
    format_set_align(left, LXW_ALIGN_LEFT);
    // Columns 0 to 12 get width 12 and left alignment.
    worksheet_set_column(ws, 0, 12, 12, left);

    const QStringList titles = exportTitleRows(t);
    for (int r = 0; r < titles.size(); ++r)
        worksheet_merge_range(ws, lxw_row_t(r), 0, lxw_row_t(r), 12, titles[r].toUtf8().constData(),
                              left);
    const QStringList headers = planHeaders();
    // The titles fill rows 0 to 4, so the headers go on row 5 and the data starts at row 6.
    for (int c = 0; c < headers.size(); ++c)
        worksheet_write_string(ws, 5, lxw_col_t(c), headers[c].toUtf8().constData(), left);
    // The plan as numbers a spreadsheet can sum, shown as the window shows them: whole
    // numbers plainly, the yield as a percentage with two decimals (4900.00%, .50%).
    lxw_format* percent = workbook_add_format(wb);
    format_set_align(percent, LXW_ALIGN_LEFT);
    format_set_num_format(percent, "#.00%");
    lxw_row_t r = 6;
    for (const PlanRow& row : rows) {
        const double values[] = {double(row.period), row.multiple, row.stake,
                                 row.cumulative,     row.income,   row.net};
        for (int c = 0; c < 6; ++c)
            worksheet_write_number(ws, r, lxw_col_t(c), values[c], left);
        // The percent format multiplies by 100, so the yield is divided first: 4900 is stored as
        // 49 and shows as 4900.00%.
        worksheet_write_number(ws, r, 6, row.yield / 100.0, percent);
        ++r;
    }
    // A failure while finishing the file is reported the same way as a failed open.
    if (!file.finish()) {
        if (error) *error = file.error();
        return false;
    }
    return true;
}
