// Takes the pictures of the user manual from the program's own windows: each picture
// is one function that opens the window it shows, fills it with a small sample
// project, and hands the window back to be photographed. The photograph is scaled
// to the size the manual gives the picture and saved as an 8-bit RGB PNG.
//
// Usage: manual_pictures --list              names the pictures
//        manual_pictures <folder> <picture>  takes one picture into folder
// One picture per process: on GTK 3 the screen device context goes on showing what
// the screen held at its first use. Run under an X server of depth 24 with no window
// manager (scripts/manual-pictures.sh starts Xvfb and takes them all).
#include "app/MainFrame.h"
#include "app/Manual.h"
#include "comparer/CompareDialog.h"
#include "engine/InputRecord.h"
#include "engine/RecordDialog.h"
#include "model/NodeData.h"
#include "toolkit/AdvancedMessageDialog.h"
#include "toolkit/TreeImages.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
// A window being photographed and what of it goes into the picture.
struct Shot
{
    wxWindow* window = nullptr;  // destroyed after the photograph
    wxWindow* part = nullptr;    // the part photographed; the whole window when null
};

using PictureFunction = std::function<Shot(const wxSize& size)>;

// Where the sample input files of the pictures are written.
wxString sampleFolder;

// Lets the X server and the toolkit finish drawing.
void settle()
{
    for (int i = 0; i < 40; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(25);
    }
}

// Every window stands at the same place on the otherwise empty screen.
void place(wxWindow* window, const wxSize& size)
{
    window->SetSize(wxRect(wxPoint(20, 20), size));
    window->Show();
    window->Raise();
    window->SendSizeEvent();
}

wxString writeSample(const wxString& name, const char* text)
{
    const wxString path = sampleFolder + "/" + name;
    wxFFile file(path, "wb");
    file.Write(text, strlen(text));
    return path;
}

const char* const ordersXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<orders>\n"
    " <order><id>1001</id><customer>Harbour Supplies</customer><date>2026-03-02</date>\n"
    "  <item><line>1</line><product>Rope, 20 m</product><quantity>4</quantity><price>12.50</price></item>\n"
    "  <item><line>2</line><product>Lantern</product><quantity>1</quantity><price>38.00</price></item>\n"
    " </order>\n"
    " <order><id>1002</id><customer>North Pier Ltd</customer><date>2026-03-05</date>\n"
    "  <item><line>1</line><product>Canvas</product><quantity>10</quantity><price>7.20</price></item>\n"
    " </order>\n"
    " <order><id>1003</id><customer>Gull Rock Cafe</customer><date>2026-03-09</date>\n"
    "  <item><line>1</line><product>Lantern</product><quantity>2</quantity><price>38.00</price></item>\n"
    "  <item><line>2</line><product>Matches</product><quantity>50</quantity><price>0.40</price></item>\n"
    " </order>\n"
    "</orders>\n";

ProjectSettings sampleSettings(const wxString& inputFile, bool xml)
{
    ProjectSettings settings;
    const char* values[][2] = {
        {"formatXML", xml ? "1" : "0"}, {"formatCSV", xml ? "0" : "1"}, {"formatFlatFile", "0"},
        {"file_charset", "UTF-8"}, {"delimtab", "0"}, {"delimcomma", "1"},
        {"delimsemicolon", "0"}, {"delimother", "0"}, {"delimothertext", ""},
        {"record_separator", "auto-detect"}, {"qualnone", "0"}, {"qualdbl", "1"},
        {"qualsingle", "0"}, {"qualother", "0"}, {"qualothertext", ""},
        {"firstlinecolnames", "1"}, {"flat_colnames_first_line", "0"},
        {"first_record_offset", "0"}, {"fixed_record_lenght", "0"}, {"flat_rec_len", "100"},
        {"empty_as_null", "1"}, {"trim", "1"}, {"date", "%Y-%m-%d"}, {"time", "%H:%M:%S"},
        {"tstmp", "%Y-%m-%d %H:%M:%S"}, {"decsep", "."}, {"case", "1"}, {"link", "1"},
        {"quote_names", "0"}};
    for (const auto& value : values)
        settings.setSetting(value[0], value[1]);
    settings.setSetting("input_file", inputFile);
    return settings;
}

// The main window over the sample orders file, analysed as the program analyses it.
MainFrame* sampleMainFrame(const wxSize& size)
{
    auto* frame = new MainFrame();
    frame->SetTitle("orders.dip - Quarnello");
    const wxString input = writeSample("orders.xml", ordersXml);
    frame->getSettings() = sampleSettings(input, true);
    wxTreeCtrl* tree = frame->getInputTree();
    frame->analyzeXmlInput(input);
    const wxTreeItemId root = tree->GetRootItem();
    if (root.IsOk())
    {
        frame->labelInputItems(root);
        tree->ExpandAll();
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = tree->GetFirstChild(root, cookie);
        if (first.IsOk())
            tree->SelectItem(first);
    }
    frame->SetStatusText(input);

    // TODO-INTEGRATION: main window: connect to a sample database (embedded, made
    // with ORDERS and ORDER_ITEMS) and load the database tree with loadDatabaseTree;
    // map the input automatically (mapNodesAutomatically) so that mapped nodes show
    // bold, and let fillPropertiesGrid show the selected node. Until then the database
    // tree is filled by hand with what that database would show.
    wxTreeCtrl* database = frame->getDatabaseTree();
    const wxTreeItemId tables = database->AddRoot("Firebird database", treeImageRoot);
    const wxTreeItemId orders = database->AppendItem(tables, "ORDERS", treeImageTable);
    database->AppendItem(orders, "ID  INTEGER NOT NULL", treeImagePrimaryKey);
    database->AppendItem(orders, "CUSTOMER  VARCHAR(60)", treeImageColumn);
    database->AppendItem(orders, "ORDER_DATE  DATE", treeImageColumn);
    const wxTreeItemId items = database->AppendItem(tables, "ORDER_ITEMS", treeImageTable);
    database->AppendItem(items, "ORDER_ID  INTEGER NOT NULL", treeImagePrimaryKey);
    database->AppendItem(items, "LINE  INTEGER NOT NULL", treeImagePrimaryKey);
    database->AppendItem(items, "PRODUCT  VARCHAR(40)", treeImageColumn);
    database->AppendItem(items, "QUANTITY  INTEGER", treeImageColumn);
    database->AppendItem(items, "PRICE  NUMERIC(15,2)", treeImageColumn);
    database->ExpandAll();
    place(frame, size);
    frame->getAuiManager().Update();
    return frame;
}

Shot mainScreen(const wxSize& size)
{
    return {sampleMainFrame(size), nullptr};
}

Shot includeWhenComparingOff(const wxSize&)
{
    // The window's own default size: only its grid pane goes into the picture.
    MainFrame* frame = sampleMainFrame(wxSize(900, 650));
    // TODO-INTEGRATION: properties grid: select the "price" column of an item in the
    // input tree (fillPropertiesGrid) and set its "Include when comparing" row to "No"
    // through the grid, as a user would; photograph the grid pane. Until then the rows
    // are written in by hand as fillPropertiesGrid will show them.
    wxGrid* grid = frame->getPropertiesGrid();
    const char* rows[][2] = {
        {"Input node name", "price"}, {"Estimated datatype", "NUMERIC(18,2)"},
        {"Firebird datatype", "NUMERIC(15,2)"}, {"Firebird table", "ORDER_ITEMS"},
        {"Firebird column", "PRICE"}, {"Primary key", "No"},
        {"Include when comparing", "No"}};
    for (const auto& row : rows)
    {
        grid->AppendRows(1);
        const int r = grid->GetNumberRows() - 1;
        grid->SetRowLabelValue(r, row[0]);
        grid->SetCellValue(r, 0, row[1]);
    }
    grid->SetRowLabelSize(wxGRID_AUTOSIZE);
    grid->AutoSizeColumns();
    grid->SelectRow(grid->GetNumberRows() - 1);
    return {frame, grid};
}

// Stands in for a window that this build does not have yet: a message dialog
// naming the window the picture will show.
Shot standIn(const wxSize& size, const wxString& window)
{
    auto* dialog = new AdvancedMessageDialog(
        nullptr, wxART_INFORMATION, window,
        "This picture will show the " + window + " of the sample project.",
        ButtonSet("&OK"), wxEmptyString);
    place(dialog, size);
    return {dialog, nullptr};
}

Shot wizardDatabasePage(const wxSize& size)
{
    // TODO-INTEGRATION: setup wizard (MainWizard over a MainFrame), database page
    // (getDatabasePage) shown without a modal run (ShowPage, then Show): server
    // "localhost", database path "/srv/firebird/orders.fdb", user "SYSDBA", a
    // password, connection character set "UTF8", quoting ticked.
    return standIn(size, "setup wizard's database page");
}

Shot wizardInputFilePage(const wxSize& size)
{
    // TODO-INTEGRATION: setup wizard (MainWizard), input file page shown as above:
    // the sample "orders.csv" written by writeSample, format CSV selected, input file
    // character set "UTF-8".
    return standIn(size, "setup wizard's input file page");
}

Shot wizardCsvPage(const wxSize& size)
{
    // TODO-INTEGRATION: setup wizard (MainWizard), CSV page (getCsvPage) after the
    // input file page read a sample "orders.csv": comma delimiter, double-quote text
    // qualifier, record separator "auto-detect", column names on first line ticked,
    // the file sample showing the first records.
    return standIn(size, "setup wizard's CSV page");
}

Shot wizardFixedWidthPage(const wxSize& size)
{
    // TODO-INTEGRATION: setup wizard (MainWizard), fixed-width page
    // (getFixedWidthPage): the wxFixWidthImportCtrl ruler over a sample fixed-width
    // file with three column markers set, records separated by newlines.
    return standIn(size, "setup wizard's fixed-width page");
}

Shot wizardDefaultFieldPage(const wxSize& size)
{
    // TODO-INTEGRATION: setup wizard (MainWizard), default field settings page with
    // its defaults: empty strings as NULL and trim ticked, date "%Y-%m-%d", time
    // "%H:%M:%S", timestamp "%Y-%m-%dT%H:%M:%S", automatic mapping and
    // case-insensitive names ticked.
    return standIn(size, "setup wizard's default field settings page");
}

Shot dataSample(const wxSize& size)
{
    // TODO-INTEGRATION: data sample window (DataSampleWindow, as OnShowDataSample
    // opens it) of the "item" node of sampleMainFrame's orders.xml.
    return standIn(size, "data sample of the item records");
}

Shot masterLink(const wxSize& size)
{
    // TODO-INTEGRATION: MasterColumnDialog (as OnMapMasterColumns opens it, shown
    // without a modal run) on the "item" node of sampleMainFrame mapped to
    // ORDER_ITEMS: master "id" of "order" selected, column title "order_id", column
    // ORDER_ID.
    return standIn(size, "master column dialog");
}

Shot virtualColumn(const wxSize& size)
{
    // TODO-INTEGRATION: VirtualColumnDialog (as OnAddVirtualColumn opens it, shown
    // without a modal run) on the "order" node mapped to ORDERS: name "Virtual1",
    // a specific value "XML import".
    return standIn(size, "virtual column dialog");
}

// The run's record prompt: one of the windows of an import, shown until the run
// options dialog can be photographed.
struct RecordPromptSample
{
    NodeData key{"id", false, false, "", "", "", "."};
    NodeData customer{"customer", false, false, "", "", "", "."};
    NodeData date{"date", false, false, "", "", "", "."};
    InputRecord record;
    RecordPromptSample()
    {
        key.setDbName("ID", true);
        customer.setDbName("CUSTOMER", false);
        date.setDbName("ORDER_DATE", false);
        record.setValue(&key, "1002");
        record.setValue(&customer, "North Pier Ltd");
        record.setValue(&date, "2026-02-30");
    }
};

Shot dataImport(const wxSize& size)
{
    // TODO-INTEGRATION: the run options dialog "Data import" (ImportOptionsDialog
    // over sampleMainFrame, shown without a modal run) as it opens: quick data import
    // selected, insert new records and report errors ticked. Until then the record
    // prompt of an import stands in.
    static RecordPromptSample sample;
    auto* dialog = new RecordDialog(
        sample.record,
        "Record cannot be imported\n\nCannot convert value to target datatype: DATE.",
        false, true);
    place(dialog, size);
    return {dialog, nullptr};
}

Shot dataComparer(const wxSize& size)
{
    // TODO-INTEGRATION: the data comparer window (CompareDialog with its
    // ComparePanel tabs) after a compare run of sampleMainFrame's orders.xml against
    // an embedded database holding ORDERS and ORDER_ITEMS with a few changed, missing
    // and extra rows: the legend counting every state, one different pair selected.
    auto* dialog = new CompareDialog(nullptr);
    place(dialog, size);
    return {dialog, nullptr};
}

// The manual's pictures, with the sizes the manual shows them at, and the factor by
// which each window is made larger than its picture before it is scaled down.
struct Picture
{
    const char* name;
    wxSize size;
    double scale;
    PictureFunction take;
};

const std::vector<Picture>& pictures()
{
    static const std::vector<Picture> all = {
        {"compare_off_small.png", {344, 195}, 1.5, includeWhenComparingOff},
        {"csv_settings_small.png", {400, 313}, 1.5, wizardCsvPage},
        {"data_comparer_small.png", {500, 370}, 1.6, dataComparer},
        {"data_import_small.png", {350, 322}, 1.4, dataImport},
        {"data_sample_small.png", {400, 313}, 1.5, dataSample},
        {"db_settings_small.png", {400, 313}, 1.5, wizardDatabasePage},
        {"default_field_settings_small.png", {400, 313}, 1.5, wizardDefaultFieldPage},
        {"flat_file_settings_small.png", {400, 313}, 1.5, wizardFixedWidthPage},
        {"input_file_settings_small.png", {400, 313}, 1.5, wizardInputFilePage},
        {"master_link_small.png", {340, 267}, 1.4, masterLink},
        {"virtual_column_small.png", {350, 306}, 1.4, virtualColumn},
        {"quarnello_main_screen_small.png", {600, 459}, 1.6, mainScreen},
    };
    return all;
}

wxImage photograph(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    top->Raise();
    top->Refresh();
    top->Update();
    settle();
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Scales image to cover size, keeping its proportions, and cuts off what sticks out
// at the right and at the bottom.
wxImage fitTo(const wxImage& image, const wxSize& size)
{
    const double factor = std::max(double(size.x) / image.GetWidth(),
                                   double(size.y) / image.GetHeight());
    const int width = std::max(size.x, int(image.GetWidth() * factor + 0.5));
    const int height = std::max(size.y, int(image.GetHeight() * factor + 0.5));
    wxImage scaled = image.Scale(width, height, wxIMAGE_QUALITY_HIGH);
    return scaled.GetSubImage(wxRect(wxPoint(0, 0), size));
}

bool savePicture(wxImage image, const wxString& path)
{
    if (image.HasAlpha())
        image.ClearAlpha();
    image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_COLOUR);
    image.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, 8);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

class PictureApp : public wxApp
{
public:
    bool OnInit() override
    {
        for (const Picture& picture : pictures())
            if (argc == 3 && argv[2] == picture.name)
                wanted = &picture;
        if (!wanted)
        {
            fprintf(stderr, "usage: manual_pictures --list | <output folder> <picture name>\n");
            return false;
        }
        output = argv[1];
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxXPMHandler);
        // A fixed name, so that a path shown in a picture stays the same from one
        // run to the next; pictures are taken one after the other.
        sampleFolder = wxFileName::GetTempDir() + "/quarnello-samples";
        wxFileName::Mkdir(sampleFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        CallAfter(&PictureApp::take);
        return true;
    }

    int OnRun() override
    {
        const int rc = wxApp::OnRun();
        return failed ? 1 : rc;
    }

    int OnExit() override
    {
        wxFileName::Rmdir(sampleFolder, wxPATH_RMDIR_RECURSIVE);
        return wxApp::OnExit();
    }

private:
    void take()
    {
        const wxSize windowSize(int(wanted->size.x * wanted->scale + 0.5),
                                int(wanted->size.y * wanted->scale + 0.5));
        Shot shot = wanted->take(windowSize);
        settle();
        const wxImage image = fitTo(photograph(shot.part ? shot.part : shot.window), wanted->size);
        const wxString path = output + "/" + wanted->name;
        if (savePicture(image, path))
            printf("%s %dx%d\n", wanted->name, image.GetWidth(), image.GetHeight());
        else
        {
            fprintf(stderr, "manual_pictures: cannot write %s\n", (const char*)path.utf8_str());
            failed = true;
        }
        shot.window->Destroy();
        ExitMainLoop();
    }

    const Picture* wanted = nullptr;
    wxString output;
    bool failed = false;
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(PictureApp);

int main(int argc, char** argv)
{
    // The list needs no display.
    if (argc == 2 && strcmp(argv[1], "--list") == 0)
    {
        for (const Picture& picture : pictures())
            printf("%s\n", picture.name);
        return 0;
    }
    return wxEntry(argc, argv);
}
