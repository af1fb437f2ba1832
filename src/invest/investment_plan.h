#pragma once
// The staking plan: for each period the multiple is raised until a win in that period would
// bring at least the expected yield on everything staked so far.

#include <QString>
#include <QStringList>
#include <vector>

struct PlanInputs {
    int periods = 20;         // P, a whole number of periods
    double bets = 10;         // B, bets per period; a bet costs 2
    double startMultiple = 1; // M0
    double prize = 1000;      // W, prize of one winning bet at multiple 1
    double yield = 50;        // Y, expected yield in percent
};
// Reads the five boxes as numbers (a text that is not a number is 0).
PlanInputs readPlanInputs(const QString& periods, const QString& bets, const QString& multiple,
                          const QString& prize, const QString& yield);

struct PlanRow {
    int period = 0;
    double multiple = 0, stake = 0, cumulative = 0, income = 0, net = 0, yield = 0;
    bool reachable = true;     // false: no multiple reaches the expected yield
    QStringList texts() const; // the grid's columns 1..7
};

// The plan, one row per period. The multiple is never lowered. When the expected yield
// cannot be reached (the yield of a growing multiple tends to (W - 2B) * 100 / (2B), and
// B or W may be 0) the period keeps its multiple, shows the yield that gives, and is marked.
std::vector<PlanRow> computePlan(const PlanInputs& in);

// "##.00" followed by "%": 4900 gives "4900.00%", 0.5 gives ".50%".
QString yieldText(double percent);
// A number as its plain text (whole numbers without a fraction).
QString plainNumber(double v);

// The grid's header texts, columns 1..7.
QStringList planHeaders();
