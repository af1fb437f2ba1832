#pragma once
// `sanma --update LOTTERY [--front|--back]`: one online update without a window, by the same
// job the data window runs. Prints what it appended (or that nothing was new) and returns 0,
// or prints why it wrote nothing and returns 2 (unknown lottery, no source, refused, cut,
// timeout, a file that cannot be written).

#include "core/config.h"

#include <QDate>
#include <QStringList>
#include <QTextStream>

int runUpdateCommand(const QStringList& args, const AppConfig& config, QTextStream& out,
                     QTextStream& err, const QDate& today = QDate::currentDate());
