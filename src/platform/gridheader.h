#pragma once
#include <QHeaderView>

// A grid's title row whose titles stay in sight: a column cut by the edge of the view shows its
// title centred in the part that is seen, not outside the view.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
