// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print section's printer row: the print server's printers, listed on a worker thread, the
// default first and the one chosen last chosen again; whether each prints both sides and on which
// papers. The choice is remembered for the next time.
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "PrintRun.h"
#include "Worker.h"

class QComboBox;
class QPushButton;

class PrinterChooser : public QWidget {
    Q_OBJECT

public:
    explicit PrinterChooser(QWidget* parent = nullptr);
    ~PrinterChooser() override;

    // Asks the print server for its printers again; listed() says how it went.
    void list();
    bool listing() const { return m_listing; }
    // Whether a listing was asked for yet.
    bool asked() const { return m_asked; }
    bool empty() const;
    // The queue chosen, "" with none; whether it prints both sides.
    std::string current() const;
    bool currentTwoSided() const;
    // The papers the printer chosen lists; empty when it lists none, or with none chosen.
    const std::vector<printing::PaperRange>& currentPapers() const;
    // How `queue` is shown: its description where it has one, else its name.
    QString shownName(const std::string& queue) const;
    // Chooses `printer` if it is listed.
    void choose(const std::string& printer);
    // The printer a listing chooses instead of the one remembered (a print's own), or "".
    void setPreferred(std::string printer) { m_preferred = std::move(printer); }
    void setLocked(bool locked);

signals:
    // The printers came, or not (`outcome` says why).
    void listed(const PrintOutcome& outcome, int count);
    // The user chose a printer.
    void chosen();
    // The printer chosen now prints both sides itself, or not (or there is none).
    void twoSided(bool twoSided);
    // Another printer is chosen, by the user or by a listing, or none is.
    void currentChanged();

private:
    void show(const std::vector<printing::Printer>& printers, const PrintOutcome& outcome);
    QComboBox* m_printer;
    QPushButton* m_refresh;
    bool m_listing = false;
    bool m_asked = false;
    std::string m_preferred;
    std::map<std::string, std::vector<printing::PaperRange>> m_papers;  // by queue
    Worker m_lister{this};
};
