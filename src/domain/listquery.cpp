#include "domain/listquery.h"

#include "data/dataset.h"

void setList(Dataset &ds, const ListQuery &query)
{
    ds.sql(query.sql);
    for (const auto &[name, value] : query.values) {
        Param &p = ds.param(name);
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            p.setNull();
            break;
        case QMetaType::Bool:
            p.setBool(value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            p.setInt(value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            p.setFloat(value.toDouble());
            break;
        case QMetaType::QDate:
            p.setDate(value.toDate());
            break;
        case QMetaType::QDateTime:
            p.setDateTime(value.toDateTime());
            break;
        default:
            p.setString(value.toString());
        }
    }
}

void openList(Dataset &ds, const ListQuery &query)
{
    setList(ds, query);
    ds.open();
}
