/*
 * Runs a sheet in which the user picks or types the format of a date or page field.
 * startSmartFieldEditor builds the window on first use, loads both tables and text fields and
 * opens the sheet. Choosing a row copies its format into that tab's text field, and a changed text
 * field refreshes the examples. closeDialog ends the sheet with a code for the delegate; the
 * component is not changed here, so the result has to be fetched with dataFormat(). While
 * m_updating is set, selection changes made by the code do not reach the text fields.
 */
#include "inspector/CSmartFieldEditor.h"

#include "foundation/CDDVariant.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTSmartField.h"
#include "kernel/document/FormatValue.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/SharedObject.h"
#include "platform/ui/WindowFrames.h"
#include "ui_SmartFieldEditor.h"
#include "views/CSmartFieldEditorDelegate.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>

#include <utility>

namespace {

const QString kFrameName = QStringLiteral("SmartFieldEditor");
// These two serve twice: translated as the header labels, and untranslated as the names by which
// the columns are told apart.
const QString kDescription = QStringLiteral("Description");
const QString kPreview = QStringLiteral("Preview");

// A locale's date or time format ("dddd, d MMMM yyyy") as a calendar format
// ("%A, %e %B %Y"): the user's own formats, which this platform keeps in the locale.
QString calendarFormat(const QString& localeFormat)
{
    // The first match wins, so longer fields must stand before their own beginnings: with "d"
    // ahead of "dd", "dd" would become "%e%e". As it stands, "d MMM yyyy" gives "%e %b %Y".
    static const std::pair<const char*, const char*> fields[] = {
        {"dddd", "%A"}, {"ddd", "%a"}, {"dd", "%d"},   {"d", "%e"},  {"MMMM", "%B"}, {"MMM", "%b"},
        {"MM", "%m"},   {"M", "%m"},   {"yyyy", "%Y"}, {"yy", "%y"}, {"HH", "%H"},   {"H", "%H"},
        {"hh", "%I"},   {"h", "%I"},   {"mm", "%M"},   {"m", "%M"},  {"ss", "%S"},   {"s", "%S"},
        {"AP", "%p"},   {"ap", "%p"},  {"A", "%p"},    {"a", "%p"},  {"t", "%Z"}};
    QString out;
    for (qsizetype i = 0; i < localeFormat.size();) {
        const QChar c = localeFormat[i];
        if (c == u'\'') { // quoted text; '' is a quote
            const qsizetype end = localeFormat.indexOf(u'\'', i + 1);
            // Quoted letters are copied, not read as fields: "d 'de' MMMM" gives "%e de %B". A
            // quote that is never closed takes in the rest of the string.
            const QString text = localeFormat.mid(i + 1, (end < 0 ? localeFormat.size() : end) - i - 1);
            out += text.isEmpty() ? QStringLiteral("'") : QString(text).replace(u'%', QStringLiteral("%%"));
            i = end < 0 ? localeFormat.size() : end + 1;
            continue;
        }
        bool matched = false;
        for (const auto& [field, conversion] : fields) {
            const QLatin1String name(field);
            if (QStringView(localeFormat).mid(i).startsWith(name)) {
                out += QLatin1String(conversion);
                i += name.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            // Spaces, commas and other unknown characters pass through. A percent sign is doubled,
            // since a single one would start a conversion in the result.
            out += c == u'%' ? QStringLiteral("%%") : QString(c);
            ++i;
        }
    }
    return out;
}

} // namespace

CSmartFieldEditor& CSmartFieldEditor::sharedSmartFieldEditor()
{
    return sw::SharedObject<CSmartFieldEditor>::get([] { return new CSmartFieldEditor; });
}

void CSmartFieldEditor::resetShared()
{
    sw::SharedObject<CSmartFieldEditor>::reset();
}

CSmartFieldEditor::CSmartFieldEditor() = default;

CSmartFieldEditor::~CSmartFieldEditor() = default;

QDialog* CSmartFieldEditor::window() const
{
    return m_window.get();
}

void CSmartFieldEditor::awakeFromNib()
{
    // This pointer also tells startSmartFieldEditor whether the window has been built, so the
    // setup below runs once.
    m_window = std::make_unique<QDialog>();
    m_ui = std::make_unique<Ui::SmartFieldEditor>();
    m_ui->setupUi(m_window.get());
    sw::WindowFrames::setAutosaveName(m_window.get(), kFrameName);

    // The user's own date formats first: from the settings when they hold them, else the locale's.
    const sw::Defaults& defaults = sw::Defaults::standard();
    const QLocale locale = QLocale::system();
    const struct
    {
        const char* key;
        const char* description;
        QString localeFormat;
    } userFormats[] = {
        {"NSDateFormatString", "Long Data Format", locale.dateFormat(QLocale::LongFormat)},
        {"NSShortDateFormatString", "Short Data Format", locale.dateFormat(QLocale::ShortFormat)},
        {"NSShortTimeDateFormatString", "Date/Time Format", locale.dateTimeFormat(QLocale::ShortFormat)},
        {"NSTimeFormatString", "Time Format", locale.timeFormat(QLocale::ShortFormat)},
    };
    for (const auto& format : userFormats) {
        const QVariant value = defaults.objectForKey(QString::fromLatin1(format.key));
        // A stored setting is taken as a calendar format already, and only the locale's format is
        // converted. A setting that exists but is empty does not fall back to the locale; it
        // simply adds no row.
        const QString fieldFormat = value.isValid() ? value.toString() : calendarFormat(format.localeFormat);
        if (!fieldFormat.isEmpty())
            m_dateTimeFormats.append({swTr(format.description), fieldFormat});
    }
    m_dateTimeFormats.append({swTr("Full Date Format"), QStringLiteral("%x")});
    m_dateTimeFormats.append({swTr("Full Time Format"), QStringLiteral("%X")});
    m_pageFormats = {
        {swTr("Full Page Number"), QStringLiteral("#P of #C")},
        {swTr("Short Page Number"), QStringLiteral("#P/#C")},
        {swTr("Page Number"), QStringLiteral("#P")},
        {swTr("Page Count"), QStringLiteral("#C")},
        {swTr("Small Alphabet Page"), QStringLiteral("#a")},
        {swTr("Alphabet Page"), QStringLiteral("#A")},
    };

    for (QTableWidget* table : {m_ui->_dateTimeFormatsTableView, m_ui->_pagesFormatsTableView}) {
        table->setColumnCount(2);
        table->setHorizontalHeaderLabels({swTr(kDescription), swTr(kPreview)});
        // reloadTable reads this name back from the header to ask for a column's contents, so the
        // lookup does not depend on the translated label.
        for (int column = 0; column < 2; ++column)
            table->horizontalHeaderItem(column)->setData(Qt::UserRole, column == 0 ? kDescription : kPreview);
        connect(table, &QTableWidget::itemSelectionChanged, this, [this, table] {
            if (!m_updating)
                tableViewSelectionDidChange(table);
        });
        connect(table, &QTableWidget::cellDoubleClicked, this, [this, table] { closeDialog(table); });
        // One line a row: the label as wide as its words, the example in the rest.
        table->setWordWrap(false);
        table->setTextElideMode(Qt::ElideRight);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    // The format is code; under it the user sees what the field will show.
    for (QLineEdit* field : {m_ui->_dateTimeDataFormatTextField, m_ui->_pagesDataFormatTextField})
        connect(field, &QLineEdit::textChanged, this, &CSmartFieldEditor::showExamples);
    for (QPushButton* button : {m_ui->_okButton, m_ui->_cancelButton})
        connect(button, &QPushButton::clicked, this, [this, button] { closeDialog(button); });
}

void CSmartFieldEditor::startSmartFieldEditor(CFTComponent* component, QWidget* window,
                                              CSmartFieldEditorDelegate* delegate,
                                              const QVariantMap& initDesc)
{
    if (!m_window)
        awakeFromNib();
    // Both must be set before the tables are filled: the previews take their date or page numbers
    // from m_initDesc, and updateControls takes the format from m_operObject.
    m_operObject = component;
    m_initDesc = initDesc;
    const int category = component ? int(component->GetTextCategory()) : -1;
    // A range test, so the page categories must stay together in the enumeration; any value placed
    // between these two opens the page tab as well.
    const bool page = category >= CFTSmartField::kPageNumber && category <= CFTSmartField::kPageValue;
    m_ui->_tabView->setCurrentIndex(page ? PageTab : DateTab);
    reloadTable(m_ui->_dateTimeFormatsTableView);
    reloadTable(m_ui->_pagesFormatsTableView);
    // Comes after the reloads, because reloadTable clears the selection that is made here.
    updateControls();

    // The delegate receives the component only when a new field is being created, and null
    // otherwise. The callback holds plain pointers, so the delegate, and the component if passed,
    // must live until the sheet has ended.
    CFTComponent* context = initDesc.value(QStringLiteral("CreateNewField")).toBool() ? component : nullptr;
    sw::DialogRunner::beginSheet(m_window.get(), window, kFrameName, [delegate, context](int code) {
        if (delegate)
            delegate->smartFieldEditorSheetDidEnd(code, context);
    });
}

QString CSmartFieldEditor::dataFormat() const
{
    if (!m_ui)
        return QString();
    // Reads the text field of the tab in front, so a typed format counts as much as a picked one,
    // and the other tab's text is ignored.
    return m_ui->_tabView->currentIndex() == PageTab ? m_ui->_pagesDataFormatTextField->text()
                                                     : m_ui->_dateTimeDataFormatTextField->text();
}

void CSmartFieldEditor::closeDialog(QObject* sender)
{
    // The sender's "tag" property decides the result: non-zero gives 1, while zero, no such
    // property or a null sender gives 0. This holds for a double-clicked table as well as for the
    // buttons.
    const int code = sender && sender->property("tag").toInt() != 0 ? 1 : 0;
    sw::DialogRunner::endSheet(m_window.get(), code);
    m_window->hide();
}

QString CSmartFieldEditor::exampleOf(Tab tab, const QString& format) const
{
    CDDVariant value; // now, unless the description gives a date
    if (tab == PageTab) {
        // Without a description the example stands for page 1 of 3.
        value.SetIntValues(m_initDesc.value(QStringLiteral("PageNumber"), 1).toInt(),
                           m_initDesc.value(QStringLiteral("PageCount"), 3).toInt());
    } else if (const QVariant date = m_initDesc.value(QStringLiteral("DateTime")); date.isValid()) {
        value.object = date.toDateTime();
    }
    return FormatValue(value, CDDString(format)).string();
}

void CSmartFieldEditor::updateControls()
{
    const QString format = m_operObject ? m_operObject->GetDataFormat().string() : QString();
    // selectRow below would otherwise run tableViewSelectionDidChange in the middle of the update.
    // The text fields' own signal is not held back by this flag.
    m_updating = true;

    // The page field gets the format whatever the component's kind. That does no harm to a date
    // field, as dataFormat() reads only the tab in front.
    m_ui->_pagesDataFormatTextField->setText(format);

    // The last row of that format.
    int found = -1;
    // There is no break, so later rows win: if a user's own format is also "%x", the row for the
    // full date is selected instead of the user's.
    for (int row = 0; row < m_dateTimeFormats.size(); ++row)
        if (m_dateTimeFormats[row].fieldFormat == format)
            found = row;
    // A component without a format starts with the first row. A format found in no row is kept as
    // text, with nothing selected.
    if (found < 0 && format.isEmpty() && !m_dateTimeFormats.isEmpty())
        found = 0;
    QTableWidget* table = m_ui->_dateTimeFormatsTableView;
    if (found >= 0) {
        table->selectRow(found);
        m_ui->_dateTimeDataFormatTextField->setText(m_dateTimeFormats[found].fieldFormat);
    } else {
        table->clearSelection();
        m_ui->_dateTimeDataFormatTextField->setText(format);
    }
    m_ui->_dateTimeDataFormatTextField->setFocus();
    m_updating = false;
    // Needed although the text fields report changes: setting the same text again emits nothing,
    // yet the date or page numbers may differ from those of the last sheet.
    showExamples();
}

void CSmartFieldEditor::showExamples()
{
    m_ui->_dateExampleText->setText(exampleOf(DateTab, m_ui->_dateTimeDataFormatTextField->text()));
    m_ui->_pageExampleText->setText(exampleOf(PageTab, m_ui->_pagesDataFormatTextField->text()));
}

// ---- tables

const QList<CSmartFieldEditor::FormatRow>* CSmartFieldEditor::rowsOf(const QTableWidget* table) const
{
    // Null stands for a window not yet built or a table that is not one of the two; callers treat
    // it as having no rows.
    if (!m_ui)
        return nullptr;
    if (table == m_ui->_dateTimeFormatsTableView)
        return &m_dateTimeFormats;
    if (table == m_ui->_pagesFormatsTableView)
        return &m_pageFormats;
    return nullptr;
}

int CSmartFieldEditor::numberOfRowsInTableView(const QTableWidget* table) const
{
    const QList<FormatRow>* rows = rowsOf(table);
    return rows ? int(rows->size()) : 0;
}

QString CSmartFieldEditor::objectValueForTableColumn(const QTableWidget* table, const QString& column,
                                                     int row) const
{
    const QList<FormatRow>* rows = rowsOf(table);
    if (!rows || row < 0 || row >= rows->size())
        return QString();
    const FormatRow& entry = rows->at(row);
    if (column == kDescription)
        return entry.description;
    // The list's address tells which table is asked for. Any column name other than the
    // description's ends up here as a preview.
    if (rows == &m_dateTimeFormats) {
        const QVariant date = m_initDesc.value(QStringLiteral("DateTime"));
        // Date previews are formatted with the C locale, not the user's. Without a date in the
        // description each row reads the clock for itself.
        return FormatCalendar(date.isValid() ? date.toDateTime() : QDateTime::currentDateTime(),
                              entry.fieldFormat, QLocale::c());
    }
    return exampleOf(PageTab, entry.fieldFormat);
}

void CSmartFieldEditor::reloadTable(QTableWidget* table)
{
    // Clearing the selection and changing the rows can emit selection changes, which must not
    // overwrite the text fields.
    m_updating = true;
    const int rows = numberOfRowsInTableView(table);
    table->clearSelection();
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString identifier = table->horizontalHeaderItem(column)->data(Qt::UserRole).toString();
            // The table owns its items and deletes the one replaced, so repeated reloads do not
            // pile them up.
            table->setItem(row, column,
                           new QTableWidgetItem(objectValueForTableColumn(table, identifier, row)));
        }
    // Rows of one line, the table wide enough for the longest example beside its label.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->resizeColumnToContents(0);
    // Adds up label, longest preview, scroll bar and frame: 120 + 200 + 15 + 2 * 1 makes 337. The
    // first column must have been resized by now, since its width is read here. The cast is there
    // because QTableView makes sizeHintForColumn protected, while the base class has it public.
    table->setMinimumWidth(table->horizontalHeader()->sectionSize(0) +
                           static_cast<QAbstractItemView*>(table)->sizeHintForColumn(1) +
                           table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth());
    // Sets the flag to false rather than to its former value, so this method must not be called
    // from within another update that relies on it.
    m_updating = false;
}

void CSmartFieldEditor::tableViewSelectionDidChange(QTableWidget* table)
{
    const QList<FormatRow>* rows = rowsOf(table);
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    // A cleared selection arrives here with no ranges and leaves the text field as it is.
    if (!rows || ranges.isEmpty())
        return;
    const int row = ranges.first().topRow();
    if (row < 0 || row >= rows->size())
        return;
    QLineEdit* field = table == m_ui->_dateTimeFormatsTableView ? m_ui->_dateTimeDataFormatTextField
                                                                : m_ui->_pagesDataFormatTextField;
    // The changed text triggers showExamples through the field's signal, and from now on
    // dataFormat() returns this format while the tab is in front.
    field->setText(rows->at(row).fieldFormat);
}
