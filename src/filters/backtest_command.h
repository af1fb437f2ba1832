#pragma once
// `sanma --backtest SCHEME --lottery 3D [--back|--front] --draws N [--csv FILE] [--xlsx FILE]`:
// the backtest without a window. Prints the summary and returns 0, or prints what is wrong
// and returns 2 (unknown scheme, lottery or N) or 1 (an export that failed).

#include "core/config.h"

#include <QStringList>
#include <QTextStream>

bool isBacktestCommand(const QStringList& args);
int runBacktestCommand(const QStringList& args, const AppConfig& config, QTextStream& out,
                       QTextStream& err);
