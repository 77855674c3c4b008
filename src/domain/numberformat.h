#pragma once
#include <QString>

// A number by a display pattern such as "0.00", "#,##0.0#" or "¥0.00元": '0' a digit always
// shown, '#' a digit shown when not zero, ',' thousands grouping, text before and after kept.
// Rounded half away from zero on the number as it was typed (1.005 gives "1.01").
QString formatNumber(double v, const QString &pattern);
