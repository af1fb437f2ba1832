#pragma once
// Writes the investment plan to a real .xlsx workbook.

#include "invest/investment_plan.h"

#include <QString>
#include <vector>

struct ExportTitles {
    QString phone;      // the vendor's customer-service telephone number
    QString webAddress; // the vendor's web address
};

// The five title texts of rows 1..5.
QStringList exportTitleRows(const ExportTitles& t);

// Writes the workbook; false with `error` describing the failure.
bool exportPlan(const QString& path, const std::vector<PlanRow>& rows, const ExportTitles& t,
                QString* error);
