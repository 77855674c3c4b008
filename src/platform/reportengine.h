#pragma once
#include "platform/preparedreport.h"
#include "platform/reportdata.h"
#include "platform/reporttemplate.h"

#include <QDate>
#include <QVariant>
#include <functional>
#include <optional>

// Lays a template's bands out over the rows of its print buffers, page by page.
//
// Each master record prints its master header, the detail header, one detail band per detail
// record and its master footer; a page that is full continues on a new page with the page
// header and the detail header again. With "newpage" every master record after the first
// starts a page of its own. The page footer closes every page at its bottom.
class ReportEngine
{
public:
    static PreparedReport prepare(const ReportTemplate &t, const ReportData &data,
                                  const QDate &printDate);

    // The text of a value under a format: a number pattern ("0.00", "#,##0.000", "¥0.00"),
    // a date pattern ("yyyy-MM-dd", "yyyy年M月d日"), "大写" (the amount in Chinese capitals) or
    // none (numbers in general format). A number pattern rounds half away from zero on the
    // value's 15-significant-digit form, the number as typed (1.005 prints "1.01" under "0.00").
    // Null prints nothing; a value the format does not fit prints as it is.
    static QString formatValue(const QVariant &value, const QString &format);

    // Fills the placeholders of a text. lookup answers a field name (lower case) with its value,
    // or nothing when there is no such field: such a placeholder stays as it was written.
    using Lookup = std::function<std::optional<QVariant>(const QString &name)>;
    static QString expand(const QString &text, const Lookup &lookup);
};
