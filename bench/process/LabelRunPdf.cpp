// A run of address labels printed as a user prints them, in a process of its
// own: start, make a document of N address labels (four lines of text each)
// and a label sheet of N positions, open the print sheet through the
// document's print command, let the sheet show its page, choose the paper and
// a PDF file printer, press Print, accept the print panel, and write the PDF
// through the paper print operation. The positions are those of the 30-up
// Letter sheet of 2.625 x 1 inch labels; a run of more than 30 lays as many
// such sheets side by side on one page (a print is one page).
// "--svg" writes the same labels instead as SVG pages of one sheet each, for
// rsvg-convert, the peer the bench compares with, and lists the pages' paths
// on standard output, one a line.
//   sw_labelrun_pdf [--svg] <labels> <output.pdf | folder>
#include "app/Services.h"
#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/ProcessHeap.h"
#include "platform/text/FontManager.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDDocumentPrinting.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

const QString kSheet = QStringLiteral("Address Labels Run");
const QString kPrinter = QStringLiteral("Labels PDF");
constexpr int kPerSheet = 30;
constexpr int kColumns = 3;
const QSizeF kLetter(612, 792);
const QSizeF kLabel(189, 72);
constexpr int kLabelType = 8; // a rounded rectangle on the catalogue's sheets
constexpr double kFontSize = 10;

int sheetsAcross(int sheets)
{
    return int(std::ceil(std::sqrt(double(sheets))));
}

// Where label i stands on the run's page.
QPointF labelOrigin(int i, int sheets)
{
    const int sheet = i / kPerSheet, within = i % kPerSheet;
    const int across = sheetsAcross(sheets);
    return QPointF((sheet % across) * kLetter.width() + 13.5 + (within % kColumns) * 198,
                   (sheet / across) * kLetter.height() + 36 + (within / kColumns) * 72);
}

QStringList addressLines(int i)
{
    static const QStringList first{"Ada",   "Björn",   "Chiara", "Dmitri", "Eleanor", "Farid",
                                   "Grete", "Hiroshi", "Ines",   "Jonas",  "Kamala",  "Lucía",
                                   "Mateo", "Nadia",   "Oskar",  "Priya"};
    static const QStringList last{"Lovelace", "Andersson", "Ricci",  "Volkov",    "Hughes",  "Haddad",
                                  "Meyer",    "Tanaka",    "Duarte", "Lindqvist", "Okafor",  "García",
                                  "Rossi",    "Novak",     "Berg",   "Raman",     "Fontaine"};
    static const QStringList streets{"Harbour Road", "Linden Allee",  "Via Roma",
                                     "Queen Street", "Rue des Lilas", "Birch Lane",
                                     "Calle Mayor",  "Mill Way",      "Elm Avenue"};
    static const QStringList towns{"Lakeside",   "Northport", "Altdorf",     "Riverton",
                                   "Santa Ana",  "Eastwick",  "Bergheim",    "Millbrook",
                                   "Clearwater", "Kingsley",  "Hollow Creek"};
    static const QStringList countries{"Norway", "Germany", "Italy", "Canada", "France", "Spain", "Japan"};
    return {QStringLiteral("%1 %2").arg(first.at(i % first.size()), last.at((i / 3) % last.size())),
            QStringLiteral("%1 %2").arg(i % 211 + 1).arg(streets.at((i / 7) % streets.size())),
            QStringLiteral("%1 %2").arg(1000 + (i * 37) % 9000).arg(towns.at((i / 5) % towns.size())),
            countries.at((i / 11) % countries.size())};
}

std::shared_ptr<CCDPaperFormat> runSheet(int labels)
{
    const int sheets = (labels + kPerSheet - 1) / kPerSheet;
    const int across = sheetsAcross(sheets);
    auto format = std::make_shared<CCDPaperFormat>();
    format->setManufacturer(QStringLiteral("Custom"));
    format->setId(kSheet);
    format->setPaperSize(0);
    format->setCustomPaperSize(
        QSizeF(across * kLetter.width(), ((sheets + across - 1) / across) * kLetter.height()));
    for (int i = 0; i < labels; ++i) {
        const QPointF at = labelOrigin(i, sheets);
        CCDLabelFormat label;
        label.setLabelType(kLabelType);
        label.setX(float(at.x()));
        label.setY(float(at.y()));
        label.setWidth(float(kLabel.width()));
        label.setHeight(float(kLabel.height()));
        label.setCornerRadius(9);
        format->addLabel(label);
    }
    return format;
}

std::unique_ptr<CCDDocument> runDocument(int labels)
{
    // Every label's text in the font of the run, as a template's text style gives it.
    CFTDefComponentText style;
    style.Init();
    sw::FontManager fonts;
    fonts.setPanelChange(
        {.family = QStringLiteral("DejaVu Sans"), .styleName = std::nullopt, .pointSize = kFontSize});
    style.SetFont(&fonts);
    const auto format = CCDDesignElementFormat::designElementFormat(kLabelType, QString());
    auto list = std::make_unique<CFTCDDocumentController>();
    for (int i = 0; i < labels; ++i) {
        auto* element = new CFTCDDocument();
        CCDDocument::setDesignElementFormat(format.get(), element, QString());
        element->setDocumentType(documentType(kLabelType));
        element->setSize(kLabel.width(), kLabel.height());
        auto* text = new CFTAText(12, 8, kLabel.width() - 24, kLabel.height() - 16, &style);
        text->SetString(CDDString(addressLines(i).join(QLatin1Char('\n'))));
        element->AddObject(text, 0, false);
        list->AddDocument(element);
    }
    return CCDDocument::withList(std::move(list));
}

bool writeSvgPages(int labels, const QString& folder)
{
    const int sheets = (labels + kPerSheet - 1) / kPerSheet;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        QByteArray page =
            QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1pt\" height=\"%2pt\" "
                           "viewBox=\"0 0 %1 %2\">\n")
                .arg(kLetter.width())
                .arg(kLetter.height())
                .toUtf8();
        for (int within = 0; within < kPerSheet && sheet * kPerSheet + within < labels; ++within) {
            const QPointF at = labelOrigin(within, 1);
            page +=
                QStringLiteral("<text font-family=\"DejaVu Sans\" font-size=\"%1\">").arg(kFontSize).toUtf8();
            const QStringList lines = addressLines(sheet * kPerSheet + within);
            for (int line = 0; line < lines.size(); ++line)
                page += QStringLiteral("<tspan x=\"%1\" y=\"%2\">%3</tspan>")
                            .arg(at.x() + 12)
                            .arg(at.y() + 8 + kFontSize + line * 1.2 * kFontSize)
                            .arg(lines.at(line).toHtmlEscaped())
                            .toUtf8();
            page += "</text>\n";
        }
        page += "</svg>\n";
        const QString path =
            QDir(folder).filePath(QStringLiteral("sheet-%1.svg").arg(sheet + 1, 4, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            return false;
        std::printf("%s\n", qPrintable(path));
    }
    return true;
}

// Picks the pop-up's item as the user does.
bool choose(QComboBox* popup, const QString& title)
{
    const int index = popup ? popup->findText(title) : -1;
    if (index < 0)
        return false;
    popup->setCurrentIndex(index);
    emit popup->activated(index);
    return true;
}

// The user at the screen: the print sheet shows its page, gets the run's
// sheet and the PDF printer, and prints; the print panel is accepted.
class User : public sw::DialogRunner::Handler
{
public:
    bool failed = false;

    int runDialog(QDialog* dialog, const QString& name) override
    {
        if (name != QLatin1String("PrintingView"))
            return QDialog::Accepted;
        dialog->show();
        if (!choose(dialog->findChild<QComboBox*>(QStringLiteral("_paperList")), kSheet) ||
            !choose(dialog->findChild<QComboBox*>(QStringLiteral("_printerList")), kPrinter)) {
            failed = true;
            return QDialog::Rejected;
        }
        // What the sheet shows is drawn before the user presses Print.
        dialog->grab();
        auto* print = dialog->findChild<QPushButton*>(QStringLiteral("_printButton"));
        if (!print || !print->isEnabled()) {
            failed = true;
            return QDialog::Rejected;
        }
        print->click();
        return dialog->result();
    }
    int runAlert(const sw::AlertRequest& request) override
    {
        std::fprintf(stderr, "alert: %s %s\n", qPrintable(request.messageText),
                     qPrintable(request.informativeText));
        failed = true;
        return sw::DialogRunner::AlertFirstButtonReturn;
    }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
};

} // namespace

int main(int argc, char** argv)
{
    sw::ProcessHeap::prepareForImages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The run's own settings: the user's are neither read nor written. Static, so
    // that the folder outlives the settings store, which writes again at exit.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    const bool asSvg = args.removeAll(QStringLiteral("--svg")) > 0;
    const int labels = args.value(0).toInt();
    if (args.size() != 2 || labels < 1) {
        std::fputs("usage: sw_labelrun_pdf [--svg] <labels> <output.pdf | folder>\n", stderr);
        return 2;
    }
    if (asSvg)
        return writeSvgPages(labels, args.at(1)) ? 0 : 1;

    sw::installServices();
    CCDPaperFormats::addCustomPaperFormat(runSheet(labels));
    RecentPaperFormats::shared().add(kSheet);
    PaperPrintOperation::setPrinterNamesSource([] { return QStringList(); });
    PaperPrintOperation::setFilePrinters({{kPrinter, args.at(1)}});
    User user;
    sw::DialogRunner::setHandler(&user);
    const auto document = runDocument(labels);
    QFile::remove(args.at(1));
    if (!sw::ActionRouter::sendAction(QStringLiteral("printDocument:"), document.get(), nullptr) ||
        user.failed || !QFile::exists(args.at(1))) {
        std::fputs("the labels were not printed\n", stderr);
        return 1;
    }
    return 0;
}
