/*
 * Turns the JSON text of a report template into a Template, or into one sentence saying why it
 * can't be used. LoadTemplate reads the file and hands its bytes to ParseTemplate, which walks the
 * root object with one Reader and stores the bands, items, grid and planner page it finds. Wrong
 * JSON or a wrong format name ends the parse at once, while later faults are noted in the Reader
 * and looked at once, at the end. The caller's Template is written only on success. Order matters
 * within the parse: the template's font is read before the bands that inherit it, and the content
 * box before the checks that measure against it.
 */
#include "engine/Template.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace zuk::engine {

namespace {

// Compared exactly, case included, with the root's "format" before anything else in the template
// is looked at.
const QString FormatName = QStringLiteral("quorvane-report-template");
// 43200 twips. As Reader::Length refuses anything larger, sums of a few lengths, such as an offset
// plus a width, stay far inside an int.
constexpr int MaxLength = 1440 * 30; // no page is near 30 inches

// The fixed texts of the templates this program ships, for the catalogues: a template's text
// is printed in the user's language where the catalogue has it, else as the template has it.
[[maybe_unused]] const char* const ShippedTexts[] = {
    QT_TRANSLATE_NOOP("ReportTemplate", "Addresses"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Birthdays"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Notes"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Miscellaneous Information"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Prioritized Tasks"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Priority"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Task"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Schedule"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Date:"),
    QT_TRANSLATE_NOOP("ReportTemplate", "Contact: "),
    QT_TRANSLATE_NOOP("ReportTemplate", "Acct "),
    // the birthday pages' group headings
    QT_TRANSLATE_NOOP("ReportTemplate", "January"),
    QT_TRANSLATE_NOOP("ReportTemplate", "February"),
    QT_TRANSLATE_NOOP("ReportTemplate", "March"),
    QT_TRANSLATE_NOOP("ReportTemplate", "April"),
    QT_TRANSLATE_NOOP("ReportTemplate", "May"),
    QT_TRANSLATE_NOOP("ReportTemplate", "June"),
    QT_TRANSLATE_NOOP("ReportTemplate", "July"),
    QT_TRANSLATE_NOOP("ReportTemplate", "August"),
    QT_TRANSLATE_NOOP("ReportTemplate", "September"),
    QT_TRANSLATE_NOOP("ReportTemplate", "October"),
    QT_TRANSLATE_NOOP("ReportTemplate", "November"),
    QT_TRANSLATE_NOOP("ReportTemplate", "December"),
};

// Takes 1 to 64 characters: "Phone1" and "_x" pass, while "1Phone", "First Name" and the empty
// string fail. A JSON value that is not a string reads as empty, so it is refused here as well.
bool IsName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return pattern.match(name).hasMatch();
}

} // namespace

// "ID DESC" and "ID  desc" both give "ID". "ID ASC" comes back whole and then fails IsName because
// of its blank.
QString OrderColumn(const QString& orderKey) {
    // The blank before DESC is required, so a column that is itself called "DESC", or one like
    // "XDESC", is left as it is.
    static const QRegularExpression descending(QStringLiteral("\\s+DESC$"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString column = orderKey;
    column.remove(descending);
    return column;
}

// Lengths differ exactly when OrderColumn cut a suffix off: "ID DESC" has 7 characters against 2
// for "ID", so it is descending.
bool IsDescending(const QString& orderKey) {
    return OrderColumn(orderKey).size() != orderKey.size();
}

namespace {

// Reads the parts of a template without stopping at a fault: a method that meets a bad value notes
// it and still returns something usable. What it returns can therefore be trusted only once the
// error is known to be empty.
class Reader {
public:
    // Empty as long as no fault was met. ParseTemplate tests it once, after all parts are read.
    QString error;

    // Keeps the first reason, since later ones may only follow from it. A content width of -5 is
    // refused by Length, which returns 0; the half-inch check then fails too, but the user still
    // reads about the width.
    bool Fail(const QString& why) {
        if (error.isEmpty()) {
            error = why;
        }
        return false;
    }

    // A missing key is no fault and gives the fallback, but a key that is present must hold a
    // number in range: null or "100" in quotes is refused. The label grid's column and row counts
    // go through here too and so share the limit.
    int Length(const QJsonObject& o, const char* key, int fallback, const QString& where) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            return fallback;
        }
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > MaxLength) {
            Fail(QCoreApplication::translate("Template",
                                             "%1: '%2' must be a length in twips between 0 and %3.")
                     .arg(where, QLatin1String(key))
                     .arg(MaxLength));
            return fallback;
        }
        // A fraction is cut off: 12.7 becomes 12.
        return int(d);
    }

    // Starts from the base font and replaces what the object names, so {"bold": true} keeps the
    // base's family and size. A family, bold or italic of the wrong JSON type leaves the base's
    // value standing.
    FontSpec Font(const QJsonValue& v, const FontSpec& base, const QString& where) {
        FontSpec f = base;
        if (v.isUndefined()) {
            return f;
        }
        const QJsonObject o = v.toObject();
        if (o.contains(QLatin1String("family"))) {
            f.family = o.value(QLatin1String("family")).toString(f.family);
        }
        if (o.contains(QLatin1String("size"))) {
            // A size that is not a number reads as 0, which the range check below then refuses.
            // The base's size is not checked again when the key is missing.
            f.pointSize = o.value(QLatin1String("size")).toDouble(0);
            if (f.pointSize < 4 || f.pointSize > 72) {
                Fail(QCoreApplication::translate(
                         "Template", "%1: the font size must be between 4 and 72 points.")
                         .arg(where));
            }
        }
        f.bold = o.value(QLatin1String("bold")).toBool(f.bold);
        f.italic = o.value(QLatin1String("italic")).toBool(f.italic);
        return f;
    }

    // Gives one horizontal and one vertical flag. An unknown word is not reported: it falls back
    // to left or to the vertical centre, as a missing key does.
    Qt::Alignment Align(const QJsonObject& o) {
        Qt::Alignment a;
        const QString h = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
        const QString v = o.value(QLatin1String("valign")).toString(QStringLiteral("center"));
        a |= h == QLatin1String("right")    ? Qt::AlignRight
             : h == QLatin1String("center") ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
        a |= v == QLatin1String("top")      ? Qt::AlignTop
             : v == QLatin1String("bottom") ? Qt::AlignBottom
                                            : Qt::AlignVCenter;
        return a;
    }

    // Reads the keys of all item types whatever the type is; the checks at the end cover what a
    // field or a set of lines can't do without. `where` names the item in messages, and `font` is
    // what it inherits.
    Item ReadItem(const QJsonObject& o, const FontSpec& font, const QString& where) {
        Item item;
        const QString type = o.value(QLatin1String("type")).toString();
        static const std::pair<const char*, Item::Type> types[] = {{"text", Item::Type::Text},
                                                                   {"field", Item::Type::Field},
                                                                   {"line", Item::Type::Line},
                                                                   {"box", Item::Type::Box},
                                                                   {"lines", Item::Type::Lines}};
        bool known = false;
        for (const auto& [name, t] : types) {
            if (type == QLatin1String(name)) {
                item.type = t;
                known = true;
            }
        }
        // The item is returned half-made with its default type. That does no harm, because the
        // noted error makes ParseTemplate refuse the whole template.
        if (!known) {
            Fail(QCoreApplication::translate("Template", "%1: unknown item type '%2'.")
                     .arg(where, type));
            return item;
        }
        // C++ leaves the order of these four calls open, so when two of them are bad, either may
        // be the one reported.
        item.rect = QRect(Length(o, "x", 0, where), Length(o, "y", 0, where),
                          Length(o, "w", 0, where), Length(o, "h", 0, where));
        item.font = Font(o.value(QLatin1String("font")), font, where);
        item.align = Align(o);
        const QString text = o.value(QLatin1String("text")).toString();
        // Looked up in the same context ShippedTexts is marked for; the two must stay equal or no
        // translation is found. The result is stored in the item, so the language is the one in
        // use at the time of parsing. An empty text skips the lookup.
        item.text = text.isEmpty()
                        ? text
                        : QCoreApplication::translate("ReportTemplate", text.toUtf8().constData());
        // The blank stands in for a missing key only: an explicit "" is kept and joins the fields
        // with nothing between them.
        item.separator = o.value(QLatin1String("separator")).toString(QStringLiteral(" "));
        item.grow = o.value(QLatin1String("grow")).toBool(false);
        item.hideEmpty = o.value(QLatin1String("hideEmpty")).toBool(false);
        item.upper = o.value(QLatin1String("upper")).toBool(false);
        item.penWidth = Length(o, "pen", 10, where);
        item.step = Length(o, "step", 0, where);
        const QString fill = o.value(QLatin1String("fill")).toString();
        // Without a fill the colour stays invalid, which is how an item says it is not filled. A
        // name QColor can't read must therefore be reported, or the box would silently lose its
        // fill.
        if (!fill.isEmpty()) {
            item.fill = QColor(fill);
            if (!item.fill.isValid()) {
                Fail(QCoreApplication::translate("Template", "%1: '%2' is not a colour.")
                         .arg(where, fill));
            }
        }
        const QJsonValue fields = o.value(QLatin1String("fields"));
        // A single name may be written without brackets: "fields": "City" reads as ["City"].
        // Anything else that is not an array gives an empty list.
        const QJsonArray list = fields.isString() ? QJsonArray{fields} : fields.toArray();
        for (const QJsonValue& f : list) {
            const QString name = f.toString();
            if (!IsName(name)) {
                Fail(QCoreApplication::translate("Template", "%1: '%2' is not a field name.")
                         .arg(where, name));
            }
            item.fields.append(name);
        }
        for (const QJsonValue& f : o.value(QLatin1String("when")).toArray()) {
            if (!IsName(f.toString())) {
                Fail(QCoreApplication::translate("Template", "%1: '%2' is not a field name.")
                         .arg(where, f.toString()));
            }
            item.when.append(f.toString());
        }
        if (item.type == Item::Type::Field && item.fields.isEmpty()) {
            Fail(QCoreApplication::translate("Template", "%1: a field item names no field.")
                     .arg(where));
        }
        // A missing step was read as 0, so it is refused here as well.
        if (item.type == Item::Type::Lines && item.step < 20) {
            Fail(QCoreApplication::translate("Template",
                                             "%1: the lines need a step of at least 20 twips.")
                     .arg(where));
        }
        return item;
    }

    // A missing band is allowed and comes back with height 0 and no items, which Band::IsEmpty
    // recognises. Messages count items from 1, so the third entry of the detail band is "detail
    // item 3".
    Band ReadBand(const QJsonObject& root, const char* key, const FontSpec& font) {
        Band band;
        const QJsonValue v = root.value(QLatin1String(key));
        if (v.isUndefined()) {
            return band;
        }
        const QString where = QString::fromLatin1(key);
        const QJsonObject o = v.toObject();
        band.height = Length(o, "height", 0, where);
        const QJsonArray items = o.value(QLatin1String("items")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            band.items.push_back(ReadItem(
                items.at(i).toObject(), font,
                QCoreApplication::translate("Template", "%1 item %2").arg(where).arg(i + 1)));
        }
        return band;
    }
};

} // namespace

// `error` may be null; it is written only on failure, and `result` only on success, so a caller's
// old template survives a bad one.
bool ParseTemplate(const QByteArray& json, Template* result, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    // Malformed text gives a null document. A root that is an array parses but has no keys to
    // read, so it stops here too.
    if (doc.isNull() || !doc.isObject()) {
        return fail(
            QCoreApplication::translate("Template", "it is not a report template (%1 at byte %2).")
                .arg(parseError.errorString())
                .arg(parseError.offset));
    }
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != FormatName) {
        return fail(QCoreApplication::translate("Template",
                                                "it is not a report template of this program."));
    }
    Reader r;
    Template t;
    static const QStringList kinds{QStringLiteral("addresses"), QStringLiteral("birthdays"),
                                   QStringLiteral("planner"),   QStringLiteral("lined"),
                                   QStringLiteral("notes"),     QStringLiteral("labels")};
    t.kind = root.value(QLatin1String("kind")).toString();
    if (!kinds.contains(t.kind)) {
        r.Fail(QCoreApplication::translate("Template", "its kind '%1' is none of %2.")
                   .arg(t.kind, kinds.join(QStringLiteral(", "))));
    }
    t.table = root.value(QLatin1String("table")).toString();
    // An empty name passes, as a page without data reads no table.
    if (!t.table.isEmpty() && !IsName(t.table)) {
        r.Fail(QCoreApplication::translate("Template", "'%1' is not a table name.").arg(t.table));
    }
    for (const QJsonValue& v : root.value(QLatin1String("order")).toArray()) {
        OrderKey key;
        // Both spellings end in the same OrderKey; only the object form can carry `first`.
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            key.column = o.value(QLatin1String("column")).toString();
            key.descending = o.value(QLatin1String("descending")).toBool(false);
            // Tested by presence, so that "first": "" still sets the optional and means the rows
            // whose column is empty.
            if (o.contains(QLatin1String("first"))) {
                // Going through a variant lets a number stand for its text: 0 and "0" both give
                // "0", where the JSON value's own toString would make the number an empty string.
                key.first = o.value(QLatin1String("first")).toVariant().toString();
            }
        } else {
            key.column = OrderColumn(v.toString());
            key.descending = IsDescending(v.toString());
        }
        if (!IsName(key.column)) {
            r.Fail(QCoreApplication::translate("Template", "'%1' is not a column name.")
                       .arg(key.column));
        }
        t.order.push_back(key);
    }
    const QJsonObject content = root.value(QLatin1String("content")).toObject();
    t.content = QSize(r.Length(content, "width", 0, QStringLiteral("content")),
                      r.Length(content, "height", 0, QStringLiteral("content")));
    // 720 twips are half an inch. A missing content object reads as 0 by 0 and fails here.
    if (t.content.width() < 720 || t.content.height() < 720) {
        r.Fail(QCoreApplication::translate(
            "Template", "its content box must be at least half an inch each way."));
    }
    // Layered over FontSpec's defaults, then handed to each band below as the base for its items.
    t.font = r.Font(root.value(QLatin1String("font")), FontSpec(), QStringLiteral("font"));
    t.pageHeader = r.ReadBand(root, "pageHeader", t.font);
    t.groupHeader = r.ReadBand(root, "groupHeader", t.font);
    // A group's heading (a birthday page's month) is a heading too.
    for (Item& item : t.groupHeader.items) {
        item.heading = true;
    }
    t.groupField = root.value(QLatin1String("groupField")).toString();
    if (!t.groupField.isEmpty() && !IsName(t.groupField)) {
        r.Fail(
            QCoreApplication::translate("Template", "'%1' is not a field name.").arg(t.groupField));
    }
    t.detail = r.ReadBand(root, "detail", t.font);
    t.pageFooter = r.ReadBand(root, "pageFooter", t.font);
    // An empty "grid" object counts as a grid and fails below: columns and rows default to 1 and
    // the gaps to 0, but the cell size has to be given.
    if (root.contains(QLatin1String("grid"))) {
        const QJsonObject g = root.value(QLatin1String("grid")).toObject();
        Grid grid;
        grid.columns = r.Length(g, "columns", 1, QStringLiteral("grid"));
        grid.rows = r.Length(g, "rows", 1, QStringLiteral("grid"));
        grid.cellWidth = r.Length(g, "cellWidth", 0, QStringLiteral("grid"));
        grid.cellHeight = r.Length(g, "cellHeight", 0, QStringLiteral("grid"));
        grid.columnGap = r.Length(g, "columnGap", 0, QStringLiteral("grid"));
        grid.rowGap = r.Length(g, "rowGap", 0, QStringLiteral("grid"));
        if (grid.columns < 1 || grid.rows < 1 || grid.cellWidth < 1 || grid.cellHeight < 1) {
            r.Fail(QCoreApplication::translate(
                "Template", "its label grid needs columns, rows and a cell size."));
        }
        t.grid = grid;
    }
    if (root.contains(QLatin1String("page"))) {
        const QJsonObject p = root.value(QLatin1String("page")).toObject();
        PlannerPage page;
        page.size = QSize(r.Length(p, "width", 0, QStringLiteral("page")),
                          r.Length(p, "height", 0, QStringLiteral("page")));
        page.contentOffset = QPoint(r.Length(p, "left", 0, QStringLiteral("page")),
                                    r.Length(p, "top", 0, QStringLiteral("page")));
        // Touching the edge is allowed: on a page 5400 wide with the box at 720, a content width
        // of 4680 ends exactly at 5400 and passes, while 4681 does not.
        if (page.contentOffset.x() + t.content.width() > page.size.width() ||
            page.contentOffset.y() + t.content.height() > page.size.height()) {
            r.Fail(QCoreApplication::translate(
                "Template", "its content box does not lie on its planner page."));
        }
        const QJsonObject holes = p.value(QLatin1String("holes")).toObject();
        page.holeDiameter = r.Length(holes, "diameter", 0, QStringLiteral("holes"));
        for (const QJsonValue& v : holes.value(QLatin1String("centres")).toArray()) {
            const QJsonArray at = v.toArray();
            // A missing, non-numeric or fractional coordinate becomes -1, which is below the
            // radius even when the diameter is 0, so the check below catches it.
            const QPoint centre(at.at(0).toInt(-1), at.at(1).toInt(-1));
            const qint64 radius = page.holeDiameter / 2; // wide: a centre may be any int
            if (at.size() != 2 || centre.x() < radius || centre.y() < radius ||
                centre.x() + radius > page.size.width() ||
                centre.y() + radius > page.size.height()) {
                r.Fail(QCoreApplication::translate(
                    "Template", "a binder hole does not lie on its planner page."));
                break;
            }
            page.holes.push_back(centre);
        }
        t.page = page;
    }
    if (!t.table.isEmpty() && t.detail.IsEmpty()) {
        r.Fail(
            QCoreApplication::translate("Template", "it reads the table %1 but has no detail band.")
                .arg(t.table));
    }
    // Every band must fit the content box.
    const int fixed = t.pageHeader.height + t.pageFooter.height;
    // With a grid the detail band is repeated in cells and is left out of the sum. Heights of 720
    // and 360 for page header and footer, 300 for the group header and 240 for the detail make
    // 1620: too tall for a box of 1500, but with a grid the sum is 1380 and fits.
    if (fixed + t.groupHeader.height + (t.grid ? 0 : t.detail.height) > t.content.height()) {
        r.Fail(
            QCoreApplication::translate("Template", "its bands are taller than its content box."));
    }
    // The one place where noted faults take effect; a check added to this function must come
    // before it.
    if (!r.error.isEmpty()) {
        return fail(r.error);
    }
    *result = std::move(t);
    return true;
}

// Puts the path or file name around ParseTemplate's reason, and like it leaves `result` alone on
// failure.
bool LoadTemplate(const QString& path, Template* result, QString* error) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // Tested apart from opening, so that a missing file is told with its name and folder, and one
    // that exists but won't open with the system's reason.
    if (!QFileInfo::exists(path)) {
        if (error) {
            *error = QCoreApplication::translate(
                         "Template", "The report template '%1' was not found in the folder '%2'.")
                         .arg(name, QFileInfo(path).absolutePath());
        }
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QCoreApplication::translate("Template",
                                                 "The report template '%1' could not be read: %2")
                         .arg(path, file.errorString());
        }
        return false;
    }
    // The same text gives the same template: a batch runs one template for many jobs.
    struct Parsed {
        QByteArray json;
        Template t;
    };
    // Shared by all calls and not locked, so calls must not run at the same time in several
    // threads.
    static QHash<QString, Parsed> parsed;
    // The file is read on each call and only the parsing is saved, so an edited template takes
    // effect at the next call. At most 4194304 bytes are taken; what lies beyond is not parsed.
    const QByteArray json = file.read(4 * 1024 * 1024);
    const auto known = parsed.constFind(path);
    if (known != parsed.constEnd() && known->json == json) {
        *result = known->t;
        return true;
    }
    QString why;
    if (!ParseTemplate(json, result, &why)) {
        if (error) {
            *error = QCoreApplication::translate("Template",
                                                 "The report template '%1' cannot be used: %2")
                         .arg(path, why);
        }
        return false;
    }
    // Reached only after a successful parse, so a faulty template is parsed and reported anew each
    // time. Inserting replaces the path's older entry, which keeps one template per path.
    parsed.insert(path, Parsed{json, *result});
    return true;
}

} // namespace zuk::engine
