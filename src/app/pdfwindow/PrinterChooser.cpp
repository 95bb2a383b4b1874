// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterChooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "PasswordQuestion.h"

namespace {

// The QSettings key that stores the queue name of the printer the user last chose.
const char* PrinterKey = "printing/printer";
// Where a printer's entry keeps whether it prints both sides, and its description.
constexpr int TwoSidedRole = Qt::UserRole + 1;
// Both roles come after Qt::UserRole, which addItem fills with the queue name that findData and
// currentData read.
constexpr int DescribedRole = Qt::UserRole + 2;

}  // namespace

PrinterChooser::PrinterChooser(QWidget* parent) : QWidget(parent) {
    m_printer = new QComboBox;
    m_printer->setObjectName(QStringLiteral("printer"));
    m_printer->setMinimumContentsLength(20);
    m_refresh = new QPushButton(QString::fromUtf8("О&бновить"));
    m_refresh->setObjectName(QStringLiteral("refreshPrinters"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromUtf8("&Принтер:"));
    label->setBuddy(m_printer);
    row->addWidget(label);
    row->addWidget(m_printer, 1);
    row->addWidget(m_refresh);
    connect(m_refresh, &QPushButton::clicked, this, &PrinterChooser::list);
    // activated fires only on the user's own choice, not on setCurrentIndex. So only user choices
    // are stored and announced by chosen().
    connect(m_printer, &QComboBox::activated, this, [this] {
        QSettings().setValue(QString::fromLatin1(PrinterKey), m_printer->currentData());
        emit chosen();
    });
    // Fires for user choices, for choices made in code, and for clear(). With no entry, the data
    // is invalid, so the tooltip empties and twoSided(false) is sent.
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] {
        // The queue's name, for whoever needs it, on the closed list too.
        m_printer->setToolTip(m_printer->currentData(Qt::ToolTipRole).toString());
        emit twoSided(currentTwoSided());
        emit currentChanged();
    });
}

// The worker is asked to stop in its destructor; nothing it posts arrives afterwards.
PrinterChooser::~PrinterChooser() = default;

bool PrinterChooser::empty() const { return m_printer->count() == 0; }

// With no entry chosen, the invalid data converts to "".
std::string PrinterChooser::current() const {
    return m_printer->currentData().toString().toStdString();
}

bool PrinterChooser::currentTwoSided() const {
    return m_printer->currentData(TwoSidedRole).toBool();
}

const std::vector<printing::PaperRange>& PrinterChooser::currentPapers() const {
    // A static empty vector, so a reference can be returned when no paper list matches the current
    // queue.
    static const std::vector<printing::PaperRange> None;
    const auto papers = m_papers.find(current());
    return papers == m_papers.end() ? None : papers->second;
}

QString PrinterChooser::shownName(const std::string& queue) const {
    const QString name = QString::fromStdString(queue);
    const int index = m_printer->findData(name);
    // A queue that is not listed is shown by its raw name.
    return index < 0 ? name : m_printer->itemData(index, DescribedRole).toString();
}

void PrinterChooser::choose(const std::string& printer) {
    const int index = m_printer->findData(QString::fromStdString(printer));
    // A printer that is not listed leaves the choice unchanged. A match is not remembered in
    // settings, because activated does not fire for setCurrentIndex.
    if (index >= 0) m_printer->setCurrentIndex(index);
}

// The button stays enabled while listing, where a disabled one would hand its focus on; a press
// meanwhile is ignored.
void PrinterChooser::setLocked(bool locked) {
    // The box stays disabled for the whole listing, whatever the lock.
    m_printer->setEnabled(!locked && !m_listing);
    m_refresh->setEnabled(!locked);
}

void PrinterChooser::list() {
    // A second request is dropped while one runs, so show() runs once for each listing.
    if (m_listing) return;
    m_asked = true;
    m_listing = true;
    m_printer->setEnabled(false);
    // The body runs on the worker's thread. The printers and the outcome are captured by value
    // into the posted call, so show() gets its own copies after the worker's locals are gone.
    m_lister.start([this](const WorkerLink& link) {
        std::vector<printing::Printer> printers;
        const PrintOutcome outcome = ListPrinters(printers, AskInDialog(this, link));
        link.post([this, printers, outcome] { show(printers, outcome); });
    });
}

void PrinterChooser::show(const std::vector<printing::Printer>& printers,
                          const PrintOutcome& outcome) {
    m_listing = false;
    // Read before clear(), which sends the change signals with no printer chosen.
    const QString remembered = QSettings().value(QString::fromLatin1(PrinterKey)).toString();
    m_printer->clear();
    // Paper lists are rebuilt with the entries, keyed by queue name, so currentPapers() only finds
    // printers from this listing.
    m_papers.clear();
    for (const printing::Printer& printer : printers) {
        m_papers[printer.name] = printer.papers;
        const QString name = QString::fromStdString(printer.name);
        // A printer with no description is shown and described by its queue name.
        const QString described =
            printer.description.empty() ? name : QString::fromStdString(printer.description);
        const QString shown =
            printer.isDefault ? described + QString::fromUtf8(" (по умолчанию)") : described;
        m_printer->addItem(shown, name);
        const int index = m_printer->count() - 1;
        m_printer->setItemData(index, QString::fromUtf8("Очередь на сервере печати: %1").arg(name),
                               Qt::ToolTipRole);
        m_printer->setItemData(index, printer.twoSided, TwoSidedRole);
        m_printer->setItemData(index, described, DescribedRole);
    }
    // A print's own printer wins over the remembered one. When neither is listed, the first entry
    // is chosen; with no printers, the box stays empty.
    const QString wanted = m_preferred.empty() ? remembered : QString::fromStdString(m_preferred);
    const int index = m_printer->findData(wanted);
    m_printer->setCurrentIndex(index >= 0 ? index : 0);
    // Said again: the entry was chosen before it knew whether its printer prints both sides.
    emit twoSided(currentTwoSided());
    emit currentChanged();
    // The count is the number of printers listed, which is 0 when none came or the listing failed.
    emit listed(outcome, static_cast<int>(printers.size()));
}
