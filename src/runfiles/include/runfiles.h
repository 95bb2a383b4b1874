// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two print runs of a PDF as PDFs whose pages already stand in print order: one document page
// per PDF page (for a driver's N-up), or the pages already placed N-up on sheets. Standard library
// and libqpdf only, so that the command-line tool needs no display.
//
// Every failure a caller can meet is an Error; nothing is ever half-written: outputs go to a
// temporary file in the target folder and are renamed into place once complete, and a failure
// leaves neither a temporary file nor a changed output. The input is only ever read.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace runfiles {

// Sheets are the size of the first page's paper, turned for the largest cells among the grids
// that fold: for a portrait first page 2 per side on a landscape sheet in 2 columns, 4 on a
// portrait sheet 2 x 2, 8 on a landscape sheet 4 x 2; for a landscape first page (as shown, with
// its /Rotate) 2 on a portrait sheet, one above the other (bound at the top: the backs come
// turned 180° to be read after turning the leaf over its top edge), 4 on a landscape sheet 2 x 2,
// 8 on a landscape sheet 4 x 2. The cells take the pages in reading order, each scaled to fit
// and centred, a page of the other shape than the first turned a quarter to the left where that
// makes it larger; a blank page leaves its cell empty.
//
// Both outputs print what a viewer shows: each page by its visible box (its CropBox, else its
// MediaBox, clipped to the MediaBox); layers hidden for printing stay hidden; form fields, and the
// annotations that print, are drawn into the page as filled in. Run files keep the links that
// lead to a page in the same file and drop the others; sheets hold no annotations.
enum class Output {
    Pages,   // one document page per PDF page; a page above the document's count is blank
    Sheets,  // one PDF page per printed side, the run's pages placed on it N-up
};

// How a printer hands back the stack for the backs. Both off fits the plain order of the runs;
// they change only the sheets (Output::Sheets), never the page lists.
struct PaperPath {
    bool reverseBacks = false;  // the backs come in the reverse sheet order
    bool turnBacks = false;     // each back comes turned 180°
};

// The sheets' paper: the first page's, or a standard size (sheets only).
enum class Paper { FirstPage, A5, A4, A3, Letter, Legal };
// "a5", "a4", "a3", "letter", "legal": the names the tool and the kept prints use; FirstPage is "".
const char* PaperName(Paper paper);
// The standard paper of such a name, if it is one.
std::optional<Paper> PaperNamed(const std::string& name);

struct Options {
    int perSide = 2;  // document pages on each side of a sheet: 2, 4 or 8
    Output output = Output::Pages;
    PaperPath paper;
    // Sheets per signature: the document cut into consecutive booklets of this many sheets, each
    // folded on its own and the signatures stacked; only the last is shorter and holds the blank
    // pages. 0 is one booklet; more than the booklet's sheets is refused.
    int signature = 0;
    // Collated copies in one stack: the fronts of copy 1, of copy 2, ..., then the backs in the
    // reverse order, so that the stack put back gives whole booklets one after the other.
    int copies = 1;
    // The paper's thickness in mm, 0..1 (sheets only): in each signature, the pages of the leaf j
    // places from the outside move toward the fold by (j - 1) x creep, so that the inner leaves,
    // which stick out once folded, are not trimmed. A page that would cross its cell's edge is
    // scaled down instead, so that nothing is cut.
    double creep = 0;
    Paper sheetPaper = Paper::FirstPage;
};

// Front: the first run, the fronts of the stack's sheets in order. Back: the second run, their
// backs for the stack put back unturned (the last sheet's first, unless the paper path reverses
// them). Duplex: each sheet's front then its back, for a printer that prints both sides.
enum class Run { Front, Back, Duplex };

enum class Failure {
    NotFound,           // the input does not exist
    NotAFile,           // the input is a folder or something else that is not a file
    Unreadable,         // the input cannot be opened for reading (permissions)
    NotPdf,             // the input is not a PDF
    Damaged,            // a PDF that cannot be read
    NoPages,            // a PDF without pages
    Locked,             // a PDF locked with a password
    PrintForbidden,     // a PDF whose owner's permissions forbid printing it
    NoOutputFolder,     // the output folder does not exist
    OutputNotWritable,  // the output folder cannot be written
    OutputExists,       // an output exists already and overwriting was not asked for, or it
                        // is a folder
    WriteFailed,        // writing failed midway (disk full, ...)
    BadOptions,         // pages per side other than 2, 4, 8; a sheet outside the stack; a
                        // signature larger than the booklet, no copies, a creep outside 0..1 mm,
                        // on run files or too large for the cells; an output that is the input
                        // itself, or both outputs one file
};

// Which of the options BadOptions refused, for a caller that names it in its own words.
enum class Option {
    Unnamed,     // none in particular
    PerSide,     // pages per side other than 2, 4, 8
    PageCount,   // more pages than one booklet can hold
    Signature,   // a signature larger than the booklet
    Copies,      // no copies, or more than one stack can hold
    Creep,       // a creep outside 0..1 mm, or too large for the cells
    SheetShape,  // a creep or a paper size asked of run files, which have no sheets
    Sheet,       // a sheet outside the stack
    OutputPath,  // an output that is the input itself, or both outputs one file
};

class Error : public std::runtime_error {
public:
    // what() is "PATH: reason", in English, for the command line.
    Error(Failure failure, std::string path, const std::string& reason, int systemError = 0);
    // BadOptions, saying which.
    Error(Option option, std::string path, const std::string& reason);
    // `error` again, about `path`.
    Error(const Error& error, std::string path);
    Failure failure() const { return FFailure; }
    const std::string& path() const { return FPath; }
    // What BadOptions refused, else Option::Unnamed.
    Option option() const { return FOption; }
    // The errno behind a NotFound or Unreadable failure, when there was one, else 0.
    int systemError() const { return FSystemError; }

private:
    Failure FFailure;
    std::string FPath;
    std::string FReason;
    Option FOption = Option::Unnamed;
    int FSystemError = 0;
};

// An opened PDF, read only. Opening reads the document's structure, not every page's content.
// Not shared between threads: open one per thread.
class Document {
public:
    // A PDF whose owner forbids printing it is refused (Failure::PrintForbidden), as viewers do.
    static Document Open(const std::string& path);  // throws Error
    // A PDF already read into memory, named `path` in errors; it keeps `bytes` alive. The file at
    // `path`, if any, counts as the input when writing (no output may replace it). Throws Error.
    static Document FromBytes(const std::string& path, std::shared_ptr<const std::string> bytes);
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    const std::string& Path() const;
    int PageCount() const;

    struct Impl;
    Impl& impl() const { return *FImpl; }

private:
    explicit Document(std::unique_ptr<Impl> impl);
    template <typename Process>
    static Document Load(std::unique_ptr<Impl> impl, Process process);
    std::unique_ptr<Impl> FImpl;
};

// The booklet a document makes: its pages padded as the page lists pad them (any count).
struct Plan {
    int documentPages = 0;
    int paddedPages = 0;
    int blankPages = 0;
    int sheets = 0;
};
Plan MakePlan(int documentPages, int perSide);  // throws Error(BadOptions)

// The stack of sheets the options make of a document: one copy's booklet in its signatures,
// and the copies.
struct Stack {
    Plan plan;                    // one copy
    int signatures = 1;           // per copy
    int sheetsPerSignature = 0;   // each signature but the last
    int lastSignatureSheets = 0;  // the last, which holds the blank pages
    int copies = 1;
    int sheets = 0;  // the whole stack, every copy: the sheets a run prints
};
Stack MakeStack(int documentPages, const Options& options);  // throws Error(BadOptions)

// The edge a printer printing both sides must turn the sheets over for Run::Duplex to make the
// booklet: it depends on the sheets' layout. Throws Error.
enum class DuplexEdge { Long, Short };
DuplexEdge DuplexEdgeOf(const Document& document, const Options& options);

enum class Overwrite { No, Yes };

// Writes both runs: all or nothing, the input untouched. Throws Error. Each output is written to
// a temporary file beside it (unnamed where the file system allows), synced, given the mode of a
// new file, and moved into place once both are complete; with Overwrite::No a file that appears
// meanwhile is not replaced. If the second rename fails the first is undone: a new file is removed,
// a replaced one is swapped back (where the file system cannot swap atomically, a replaced file
// cannot be brought back). Both the in-memory and the written runs are reproducible: the same
// input, the same bytes. `sheet` 0 writes the whole runs; 1..Stack::sheets only that sheet's front
// and back.
void WriteRuns(const Document& document, const Options& options, const std::string& frontPath,
               const std::string& backPath, Overwrite overwrite, int sheet = 0);

// Run::Duplex written to one file, as WriteRuns writes two.
void WriteDuplex(const Document& document, const Options& options, const std::string& path,
                 Overwrite overwrite, int sheet = 0);

// One run as the bytes of a PDF, in memory: for printing and for a preview. `sheet` 0 is the
// whole run; 1..Stack::sheets (counted across the whole stack) is only that sheet's side (its
// front or its back, or both for Run::Duplex), to reprint a spoiled sheet or to draw it. Throws
// Error.
std::string RunBytes(const Document& document, const Options& options, Run run, int sheet = 0);

// "STEM.front.pdf" and "STEM.back.pdf" for run files, "STEM.sheets.front.pdf" and
// "STEM.sheets.back.pdf" for sheets, STEM being the input's file name without ".pdf", in
// `folder`, or beside the input when `folder` is empty. For one sheet K of the stack,
// "STEM.sheet-K.front.pdf" and "STEM.sheets.sheet-K.front.pdf", and their backs.
struct OutputNames {
    std::string front;
    std::string back;
};
OutputNames DefaultOutputNames(const std::string& input, const std::string& folder = {},
                               int sheet = 0, Output output = Output::Pages);

// "STEM.duplex.pdf" or "STEM.sheets.duplex.pdf", with ".sheet-K" before ".duplex" for one
// sheet, where DefaultOutputNames puts the runs.
std::string DefaultDuplexName(const std::string& input, const std::string& folder = {},
                              int sheet = 0, Output output = Output::Pages);

// How one side of a sheet is laid out: its grid, whether it is turned, and the page in each cell,
// so that a picture of the side can name its pages and draw where it is folded and cut.
struct SideLayout {
    int columns = 1;
    int rows = 1;
    // Drawn turned 180° on the sheet: the back of a one-column grid, which is bound at the top,
    // or of a paper path that turns the backs.
    bool turned = false;
    // The document page in each cell as the side is seen, row by row from the top left; 0 for a
    // blank cell.
    std::vector<int> pages;
};

// The front (Run::Front) or back (Run::Back) of the stack's sheet 1..Stack::sheets, as
// Output::Sheets places it. Throws Error.
SideLayout LayoutOfSide(const Document& document, const Options& options, Run run, int sheet);

// The size of a PDF's first page, for asking a printer for the paper it needs.
struct PageSize {
    double width = 0;  // points, as the page shows (its /Rotate applied)
    double height = 0;
};

// `pdf` is the bytes of a whole PDF, such as RunBytes gives. Throws Error (Damaged, NoPages).
PageSize FirstPageSize(const std::string& pdf);

// A small booklet to print once on a new printer: two sheets of A4 pages, each with its number
// large, an arrow pointing to its top and, in Russian, the sheet and side it belongs on
// («лист 1 из 2, лицевая сторона»). Printed through the
// sheets, it shows at once whether the printer needs the backs reversed or turned.
//
// The test booklet for `perSide` (2, 4 or 8) pages per side: 4 × perSide pages, the bytes of a PDF,
// the same bytes every time. Throws Error(BadOptions).
std::string TestBookletPdf(int perSide);

// The test booklet opened as a Document. It goes through a file, as a Document opens only files;
// the file and its private folder are gone again once it is open (the document keeps reading
// it). Throws Error.
Document OpenTestBooklet(int perSide);

}  // namespace runfiles
