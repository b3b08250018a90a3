#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zuk::engine {

// All lengths are twips (1440 to the inch), measured from the top left of the content box
// (or, in a band, of the band; in a label grid, of the cell).

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    qreal pointSize = 8;
    bool bold = false;
    bool italic = false;
};

struct Item {
    enum class Type { Text, Field, Line, Box, Lines };
    Type type = Type::Text;
    QRect rect;         // Text, Field, Box; Line uses its corners as the two ends
    QString text;       // Text: the fixed text; Field: the prefix before the value
    QStringList fields; // Field: the fields joined with `separator`, empty ones left out
    QString separator = QStringLiteral(" ");
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool grow = false;      // Field: wraps and grows the band to fit the text
    bool hideEmpty = false; // Field: nothing at all (no prefix) when the value is empty
    bool upper = false;     // Field: the value in capitals
    bool heading = false;   // Field: a heading, in the user's language where the catalogue has it
    int penWidth = 10;      // Line, Box, Lines
    QColor fill;            // Box: filled when valid
    int step = 0;           // Lines: distance between lines, drawn from rect.top() to bottom
    QStringList when;       // drawn only for a row where one of these fields is not empty
};

struct Band {
    int height = 0;
    std::vector<Item> items;
    bool IsEmpty() const { return height == 0 && items.empty(); }
};

struct Grid {
    int columns = 1;
    int rows = 1;
    int cellWidth = 0;
    int cellHeight = 0;
    int columnGap = 0;
    int rowGap = 0;
};

// One key of a report's row order: a column ascending ("ID"), or descending ("ID DESC" or
// {"column": "ID", "descending": true}), or the rows whose column holds `first` before all
// others ({"column": "AccountNumber", "first": "0"}).
struct OrderKey {
    QString column;
    bool descending = false;
    std::optional<QString> first;
};

// The planner page a content box lies on, as a left-side page has it: the page's size and where
// the content box's top left corner sits on it. A right-side page is its mirror image: its
// binder edge on the right, the content box as far from that edge as it is from the left one
// here.
struct PlannerPage {
    QSize size;
    QPoint contentOffset;
    // The binder holes where the page is punched: their diameter, and each centre as far from the
    // binder edge (x) and the top (y) as on a left-side page.
    int holeDiameter = 0;
    std::vector<QPoint> holes;
};

struct Template {
    QString kind;                // addresses, birthdays, planner, lined, notes, labels
    QString table;               // the work table read; empty for a page without data
    std::vector<OrderKey> order; // its row order; rows that tie stay in the order written
    QSize content;               // the content box
    FontSpec font;               // default for items without a font of their own
    Band pageHeader;             // on every page; its fields read the page's first row
    Band groupHeader;            // before the first row of each value of groupField
    QString groupField;
    Band detail; // once per row (per cell with a grid)
    Band pageFooter;
    std::optional<Grid> grid;
    std::optional<PlannerPage> page; // the planner page, for pages that are cut to size
};

// The column of an order key written as text and whether it sorts downwards.
QString OrderColumn(const QString& orderKey);
bool IsDescending(const QString& orderKey);

// Reads a template file. False with a reason a user can act on.
bool LoadTemplate(const QString& path, Template* result, QString* error);
// Parses template text (JSON).
bool ParseTemplate(const QByteArray& json, Template* result, QString* error);

} // namespace zuk::engine
