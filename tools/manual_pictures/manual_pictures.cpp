// Takes the pictures of the user manual from the program's own windows: each picture
// is one function that opens the window it shows over a small sample project (a sample
// orders file and an embedded Firebird database that this program makes), fills it as
// a user would, and hands the window back to be photographed. The photograph is scaled
// to the size the manual gives the picture and saved as an 8-bit RGB PNG.
//
// Usage: manual_pictures --list              names the pictures
//        manual_pictures <folder> <picture>  takes one picture into folder
// One picture per process: on GTK 3 the screen device context goes on showing what
// the screen held at its first use. Run under an X server of depth 24 with no window
// manager (scripts/manual-pictures.sh starts Xvfb and takes them all). Every run of
// a picture gives the same file: fixed sample paths, no blinking caret, no animation,
// and the mouse pointer out of every window, so that nothing shows as hovered.
#include "app/MainFrame.h"
#include "comparer/CompareDialog.h"
#include "comparer/ComparePanel.h"
#include "comparer/DataGrid.h"
#include "database/DatabaseConnection.h"
#include "database/FRError.h"
#include "database/TextConversion.h"
#include "engine/ImportOptionsDialog.h"
#include "engine/Progress.h"
#include "engine/RunDialogs.h"
#include "mapping/DataSampleWindow.h"
#include "mapping/MappingDialogParts.h"
#include "mapping/MasterColumnDialog.h"
#include "mapping/VirtualColumnDialog.h"
#include "model/NodeData.h"
#include "wizard/MainWizard.h"

#include "PointerAway.h"

#include "ibpp.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A window being photographed and what of it goes into the picture.
struct Shot
{
    wxWindow* window = nullptr;  // destroyed after the photograph
    wxWindow* part = nullptr;    // the part photographed; the whole window when null
    wxRect area;                 // of the part, in its own coordinates; all of it when empty
    wxImage image;               // taken already, for a window that lives only in a run
};

using PictureFunction = std::function<Shot(const wxSize& size)>;

// Where the sample files and the sample database of the pictures are written.
wxString sampleFolder;
// Set when something went wrong that the picture would not show.
bool failed = false;

void fail(const wxString& what)
{
    fprintf(stderr, "manual_pictures: %s\n", static_cast<const char*>(what.utf8_str()));
    failed = true;
}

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

// Every window stands at the same place on the otherwise empty screen, as large as
// asked; a window that cannot be made that small is made larger in the proportions
// of the picture, so that scaling it down keeps all of it.
void place(wxWindow* window, const wxSize& size)
{
    window->Layout();
    const wxSize least = window->GetEffectiveMinSize();
    const double aspect = double(size.x) / size.y;
    wxSize chosen = size;
    if (least.x > chosen.x)
        chosen = wxSize(least.x, int(least.x / aspect + 0.5));
    if (least.y > chosen.y)
        chosen = wxSize(int(least.y * aspect + 0.5), least.y);
    window->SetSize(wxRect(wxPoint(20, 20), chosen));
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

// The sample: a web shop's export of orders with their items, nested as XML, and the
// same orders as CSV and as a fixed-width file.
const char* const ordersXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<export>\n"
    " <orders><id>1001</id><customer>Harbour Supplies</customer><order_date>2026-03-02</order_date>\n"
    "  <order_items><line>1</line><product>Rope, 20 m</product><quantity>4</quantity><price>12.50</price></order_items>\n"
    "  <order_items><line>2</line><product>Lantern</product><quantity>1</quantity><price>38.00</price></order_items>\n"
    " </orders>\n"
    " <orders><id>1002</id><customer>North Pier Ltd</customer><order_date>2026-03-05</order_date>\n"
    "  <order_items><line>1</line><product>Canvas</product><quantity>10</quantity><price>7.20</price></order_items>\n"
    " </orders>\n"
    " <orders><id>1003</id><customer>Gull Rock Cafe</customer><order_date>2026-03-09</order_date>\n"
    "  <order_items><line>1</line><product>Lantern</product><quantity>2</quantity><price>38.00</price></order_items>\n"
    "  <order_items><line>2</line><product>Matches</product><quantity>50</quantity><price>0.40</price></order_items>\n"
    " </orders>\n"
    " <orders><id>1004</id><customer>Saltmarsh Boatyard</customer><order_date>2026-03-11</order_date>\n"
    "  <order_items><line>1</line><product>Marine varnish, 1 l</product><quantity>6</quantity><price>21.90</price></order_items>\n"
    "  <order_items><line>2</line><product>Brush set</product><quantity>2</quantity><price>9.80</price></order_items>\n"
    "  <order_items><line>3</line><product>Sandpaper, 50 sheets</product><quantity>1</quantity><price>14.00</price></order_items>\n"
    " </orders>\n"
    " <orders><id>1005</id><customer>Harbour Supplies</customer><order_date>2026-03-12</order_date>\n"
    "  <order_items><line>1</line><product>Rope, 20 m</product><quantity>10</quantity><price>12.50</price></order_items>\n"
    " </orders>\n"
    " <orders><id>1006</id><customer>Lighthouse Museum</customer><order_date>2026-03-16</order_date>\n"
    "  <order_items><line>1</line><product>Postcards, 100</product><quantity>3</quantity><price>18.00</price></order_items>\n"
    "  <order_items><line>2</line><product>Lantern</product><quantity>1</quantity><price>38.00</price></order_items>\n"
    " </orders>\n"
    " <orders><id>1007</id><customer>Cove Sailing Club</customer><order_date>2026-03-18</order_date>\n"
    "  <order_items><line>1</line><product>Buoy, red</product><quantity>4</quantity><price>26.50</price></order_items>\n"
    "  <order_items><line>2</line><product>Buoy, green</product><quantity>4</quantity><price>26.50</price></order_items>\n"
    " </orders>\n"
    " <orders><id>1008</id><customer>North Pier Ltd</customer><order_date>2026-03-20</order_date>\n"
    "  <order_items><line>1</line><product>Canvas</product><quantity>6</quantity><price>7.20</price></order_items>\n"
    " </orders>\n"
    "</export>\n";

const char* const ordersCsv =
    "id,customer,order_date,total\n"
    "1001,Harbour Supplies,2026-03-02,88.00\n"
    "1002,North Pier Ltd,2026-03-05,72.00\n"
    "1003,\"Gull Rock Cafe, Quay Street\",2026-03-09,96.00\n"
    "1004,Saltmarsh Boatyard,2026-03-11,164.99\n"
    "1005,Harbour Supplies,2026-03-12,125.00\n"
    "1006,Lighthouse Museum,2026-03-16,92.00\n"
    "1007,Cove Sailing Club,2026-03-18,212.00\n"
    "1008,North Pier Ltd,2026-03-20,43.20\n";

const char* const ordersFixedWidth =
    "1001Harbour Supplies    2026-03-02    88.00\n"
    "1002North Pier Ltd      2026-03-05    72.00\n"
    "1003Gull Rock Cafe      2026-03-09    96.00\n"
    "1004Saltmarsh Boatyard  2026-03-11   164.99\n"
    "1005Harbour Supplies    2026-03-12   125.00\n"
    "1006Lighthouse Museum   2026-03-16    92.00\n"
    "1007Cove Sailing Club   2026-03-18   212.00\n"
    "1008North Pier Ltd      2026-03-20    43.20\n";

// The tables the orders go to, with the rows a comparison finds: order 1000 only in the
// table, 1002 and 1004 changed since the export, 1007 and 1008 not yet imported.
const std::vector<std::string> sampleDatabaseStatements = {
    "create table ORDERS (ID integer not null primary key, CUSTOMER varchar(60), "
    "ORDER_DATE date, SOURCE varchar(20))",
    "create table ORDER_ITEMS (ORDER_ID integer not null, LINE integer not null, "
    "PRODUCT varchar(40), QUANTITY integer, PRICE numeric(15,2), "
    "primary key (ORDER_ID, LINE))",
    "insert into ORDERS values (1000, 'Harbour Supplies', '2026-02-26', 'Phone')",
    "insert into ORDERS values (1001, 'Harbour Supplies', '2026-03-02', 'Web shop')",
    "insert into ORDERS values (1002, 'North Pier Limited', '2026-03-05', 'Web shop')",
    "insert into ORDERS values (1003, 'Gull Rock Cafe', '2026-03-09', 'Web shop')",
    "insert into ORDERS values (1004, 'Saltmarsh Boatyard', '2026-03-10', 'Web shop')",
    "insert into ORDERS values (1005, 'Harbour Supplies', '2026-03-12', 'Web shop')",
    "insert into ORDERS values (1006, 'Lighthouse Museum', '2026-03-16', 'Web shop')",
    "insert into ORDER_ITEMS values (1000, 1, 'Lantern', 3, 38.00)",
    "insert into ORDER_ITEMS values (1001, 1, 'Rope, 20 m', 4, 12.50)",
    "insert into ORDER_ITEMS values (1001, 2, 'Lantern', 1, 38.00)",
    "insert into ORDER_ITEMS values (1002, 1, 'Canvas', 10, 6.90)",
    "insert into ORDER_ITEMS values (1003, 1, 'Lantern', 2, 38.00)",
    "insert into ORDER_ITEMS values (1003, 2, 'Matches', 50, 0.40)",
    "insert into ORDER_ITEMS values (1004, 1, 'Marine varnish, 1 l', 6, 21.90)",
    "insert into ORDER_ITEMS values (1004, 2, 'Brush set', 2, 9.80)",
    "insert into ORDER_ITEMS values (1005, 1, 'Rope, 20 m', 10, 12.50)",
    "insert into ORDER_ITEMS values (1006, 1, 'Postcards, 100', 3, 18.00)",
    "insert into ORDER_ITEMS values (1006, 2, 'Lantern', 1, 38.00)",
};

// Makes the sample database through the embedded engine and makes it the program's
// working connection, as an applied project leaves it.
bool connectSampleDatabase()
{
    const wxString path = sampleFolder + "/orders.fdb";
    try
    {
        IBPP::Database db = IBPP::DatabaseFactory("", std::string(path.utf8_str()), "SYSDBA",
                                                  "", "", "UTF8", "");
        db->Create(3);
        for (const std::string& sql : sampleDatabaseStatements)
        {
            IBPP::Transaction tr = IBPP::TransactionFactory(db);
            tr->Start();
            IBPP::Statement st = IBPP::StatementFactory(db, tr);
            st->Execute(sql);
            tr->Commit();
        }
        db->Disconnect();
    }
    catch (const std::exception& e)
    {
        fail(wxString("cannot make the sample database: ") + e.what());
        return false;
    }
    DatabaseConnection& connection = DatabaseConnection::getInstance();
    if (!connection.connectDatabase("", path, "SYSDBA", "", "UTF8"))
    {
        fail("cannot connect to the sample database");
        return false;
    }
    connection.activateConnection();
    return true;
}

enum class SampleFormat { xml, csv, fixedWidth };

// The settings the setup wizard leaves for the sample project.
ProjectSettings sampleSettings(SampleFormat format)
{
    const char* const names[] = {"orders.xml", "orders.csv", "orders.txt"};
    const char* const texts[] = {ordersXml, ordersCsv, ordersFixedWidth};
    const int index = static_cast<int>(format);
    ProjectSettings settings;
    const char* values[][2] = {
        {"formatXML", format == SampleFormat::xml ? "1" : "0"},
        {"formatCSV", format == SampleFormat::csv ? "1" : "0"},
        {"formatFlatFile", format == SampleFormat::fixedWidth ? "1" : "0"},
        {"server", "localhost"}, {"database_path", "/srv/firebird/orders.fdb"},
        {"user", "SYSDBA"}, {"password", "masterkey"}, {"database_charset", "UTF8"},
        {"quote_names", "1"}, {"file_charset", "UTF-8"}, {"delimtab", "0"},
        {"delimcomma", "1"}, {"delimsemicolon", "0"}, {"delimother", "0"},
        {"delimothertext", ""}, {"record_separator", "auto-detect"}, {"qualnone", "0"},
        {"qualdbl", "1"}, {"qualsingle", "0"}, {"qualother", "0"}, {"qualothertext", ""},
        {"firstlinecolnames", "1"}, {"flat_records_newlines", "1"},
        {"fixed_record_lenght", "0"}, {"flat_rec_len", "100"},
        {"flat_colnames_first_line", "0"}, {"first_record_offset", "0"},
        {"marker_1", "4"}, {"marker_2", "24"}, {"marker_3", "34"},
        {"empty_as_null", "1"}, {"trim", "1"}, {"date", "%Y-%m-%d"}, {"time", "%H:%M:%S"},
        {"tstmp", "%Y-%m-%dT%H:%M:%S"}, {"decsep", "."}, {"case", "1"}, {"link", "1"}};
    for (const auto& value : values)
        settings.setSetting(value[0], value[1]);
    settings.setSetting("input_file", writeSample(names[index], texts[index]));
    return settings;
}

// The first child of parent whose node bears name; a null item when none does.
wxTreeItemId childNamed(MainFrame* frame, const wxTreeItemId& parent, const wxString& name)
{
    wxTreeCtrl* tree = frame->getInputTree();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie))
    {
        const NodeData* node = frame->getNodeData(child);
        if (node && node->name == name)
            return child;
    }
    fail("the sample input has no node " + name);
    return wxTreeItemId();
}

// The sample project's record nodes in the input tree.
struct SampleNodes
{
    wxTreeItemId orders;
    wxTreeItemId items;
};

SampleNodes sampleNodes(MainFrame* frame)
{
    wxTreeCtrl* tree = frame->getInputTree();
    wxTreeItemId top = tree->GetRootItem();
    SampleNodes nodes;
    if (!top.IsOk())
    {
        fail("the sample input was not analysed");
        return nodes;
    }
    // Below the root stands the document's own element, "export".
    if (!frame->getNodeData(top) || frame->getNodeData(top)->name != "export")
        top = childNamed(frame, top, "export");
    nodes.orders = childNamed(frame, top, "orders");
    if (nodes.orders.IsOk())
        nodes.items = childNamed(frame, nodes.orders, "order_items");
    return nodes;
}

void selectNode(MainFrame* frame, const wxTreeItemId& item)
{
    frame->getInputTree()->SelectItem(item);
    frame->getInputTree()->EnsureVisible(item);
    frame->fillPropertiesGrid();
}

// The main window as applying the sample project leaves it: the database tree read
// from the sample database, the orders file analysed and mapped automatically, and
// the items linked to their order through a master link marked as part of the key.
MainFrame* sampleMainFrame(const wxSize& size, bool withLink = true)
{
    auto* frame = new MainFrame();
    frame->updateTitle(sampleFolder + "/orders.dip");
    frame->getSettings() = sampleSettings(SampleFormat::xml);
    setQuoteNames(true);
    if (!connectSampleDatabase())
        return frame;
    frame->loadDatabaseTree(nullptr, wxString());
    frame->getDatabaseTree()->ExpandAll();

    const wxString input = frame->getSettings().getSetting("input_file");
    if (!frame->analyzeXmlInput(input))
        fail("cannot analyse the sample input");
    wxTreeCtrl* tree = frame->getInputTree();
    const wxTreeItemId root = tree->GetRootItem();
    if (root.IsOk())
    {
        frame->mapNodesAutomatically(root);
        frame->labelInputItems(root);
    }
    const SampleNodes nodes = sampleNodes(frame);
    if (nodes.items.IsOk() && withLink)
    {
        wxTreeItemId id = childNamed(frame, nodes.orders, "id");
        auto* link = new NodeData(frame->getNodeData(id));
        link->name = "order_id";
        frame->addMappedLeaf(nodes.items, link, "ORDER_ID");
        const wxString column = "ORDER_ID";
        frame->updateNodeMapping(tree->GetSelection(), nullptr, &column, true);
    }
    tree->ExpandAll();
    if (nodes.orders.IsOk())
        selectNode(frame, nodes.orders);
    if (root.IsOk())
        tree->ScrollTo(root);
    frame->SetStatusText(input);
    place(frame, size);
    frame->getAuiManager().Update();
    return frame;
}

Shot mainScreen(const wxSize& size)
{
    return {sampleMainFrame(size), nullptr, wxRect(), wxImage()};
}

Shot includeWhenComparingOff(const wxSize&)
{
    // The window's own default size: only its grid pane goes into the picture.
    MainFrame* frame = sampleMainFrame(wxSize(900, 650));
    const SampleNodes nodes = sampleNodes(frame);
    if (!nodes.items.IsOk())
        return {frame, nullptr, wxRect(), wxImage()};
    selectNode(frame, childNamed(frame, nodes.items, "price"));

    // What a user does: open the row's drop-down and pick "No".
    wxGrid* grid = frame->getPropertiesGrid();
    int row = 0;
    while (row < grid->GetNumberRows() && grid->GetRowLabelValue(row) != "Include when comparing")
        ++row;
    if (row == grid->GetNumberRows())
    {
        fail("the properties grid has no row \"Include when comparing\"");
        return {frame, grid, wxRect(), wxImage()};
    }
    // Scrolled there first: scrolling past the hidden editor upsets GTK.
    grid->MakeCellVisible(row, 0);
    grid->SetGridCursor(row, 0);
    grid->EnableCellEditControl();
    wxGridCellEditor* editor = grid->GetCellEditor(row, 0);
    auto* box = dynamic_cast<wxComboBox*>(editor->GetWindow());
    editor->DecRef();
    const int index = box ? box->FindString("No", true) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
    {
        fail("the row \"Include when comparing\" offers no \"No\"");
        return {frame, grid, wxRect(), wxImage()};
    }
    box->SetSelection(index);
    wxCommandEvent picked(wxEVT_COMBOBOX, box->GetId());
    picked.SetEventObject(box);
    picked.SetInt(index);
    picked.SetString("No");
    box->GetEventHandler()->ProcessEvent(picked);
    if (grid->IsCellEditControlEnabled())
        grid->DisableCellEditControl();
    if (grid->GetCellValue(row, 0) != "No")
        fail("the pick did not reach the grid");
    grid->SetFocus();

    // The whole width of the grid, as high as the picture's proportions allow, down
    // to the row after the changed one.
    const wxSize client = grid->GetClientSize();
    const int height = std::min(client.y, int(client.x * 195.0 / 344.0 + 0.5));
    const wxRect cell = grid->CellToRect(row, 0);
    const int below = grid->GetColLabelSize()
                      + grid->CalcScrolledPosition(cell.GetBottomLeft()).y + cell.height;
    const int top = std::max(0, std::min(below, client.y) - height);
    return {frame, grid, wxRect(0, top, client.x, height), wxImage()};
}

// The setup wizard of the sample project, on page, as its modal run shows it. The
// main window is the wizard's parent, as in the program, but is not shown.
Shot wizardPicture(const wxSize& size, SampleFormat format,
                   const std::function<wxWizardPage*(MainWizard&)>& choosePage)
{
    auto* frame = new MainFrame();
    auto* wizard = new MainWizard(frame);
    wizard->applySettings(sampleSettings(format));
    wxWizardPage* page = choosePage(*wizard);
    wizard->ShowPage(page);
    place(wizard, size);
    // The focus on the page's forward button, so that no caret shows.
    if (wxWindow* next = wizard->FindWindow(wxID_FORWARD))
        next->SetFocus();
    return {frame, wizard, wxRect(), wxImage()};
}

Shot wizardDatabasePage(const wxSize& size)
{
    return wizardPicture(size, SampleFormat::xml,
                         [](MainWizard& wizard) { return wizard.getDatabasePage(); });
}

Shot wizardInputFilePage(const wxSize& size)
{
    return wizardPicture(size, SampleFormat::csv,
                         [](MainWizard& wizard) { return wizard.getInputFilePage(); });
}

// The CSV and fixed-width pages show the sample the input file page reads on Next.
wxWizardPage* pageWithSample(MainWizard& wizard, wxWizardPage* page)
{
    if (!wizard.loadFileSample(true, 0, 0))
        fail("cannot read the sample input");
    return page;
}

Shot wizardCsvPage(const wxSize& size)
{
    return wizardPicture(size, SampleFormat::csv, [](MainWizard& wizard) {
        return pageWithSample(wizard, wizard.getCsvPage());
    });
}

Shot wizardFixedWidthPage(const wxSize& size)
{
    return wizardPicture(size, SampleFormat::fixedWidth, [](MainWizard& wizard) {
        return pageWithSample(wizard, wizard.getFixedWidthPage());
    });
}

Shot wizardDefaultFieldPage(const wxSize& size)
{
    return wizardPicture(size, SampleFormat::xml,
                         [](MainWizard& wizard) { return wizard.getDefaultsPage(); });
}

// The first top-level child of frame of class T.
template <class T>
T* childWindowOf(wxWindow* frame)
{
    for (wxWindow* child : frame->GetChildren())
        if (auto* window = dynamic_cast<T*>(child))
            return window;
    return nullptr;
}

Shot dataSample(const wxSize& size)
{
    // Before the master link is made: a link column would show its master's samples.
    MainFrame* frame = sampleMainFrame(wxSize(900, 650), false);
    frame->Hide();
    const SampleNodes nodes = sampleNodes(frame);
    if (!nodes.items.IsOk())
        return {frame, nullptr, wxRect(), wxImage()};
    selectNode(frame, nodes.items);
    wxCommandEvent command;
    frame->OnShowDataSample(command);
    auto* window = childWindowOf<DataSampleWindow>(frame);
    if (!window)
    {
        fail("\"Show data sample\" opened no window");
        return {frame, nullptr, wxRect(), wxImage()};
    }
    place(window, size);
    return {frame, window, wxRect(), wxImage()};
}

Shot masterLink(const wxSize& size)
{
    // As "Map master columns" opens it on the items, before the link exists.
    auto* frame = new MainFrame();
    frame->getSettings() = sampleSettings(SampleFormat::xml);
    setQuoteNames(true);
    if (connectSampleDatabase())
        frame->loadDatabaseTree(nullptr, wxString());
    frame->analyzeXmlInput(frame->getSettings().getSetting("input_file"));
    wxTreeCtrl* tree = frame->getInputTree();
    if (tree->GetRootItem().IsOk())
        frame->mapNodesAutomatically(tree->GetRootItem());
    const SampleNodes nodes = sampleNodes(frame);
    if (!nodes.items.IsOk())
        return {frame, nullptr, wxRect(), wxImage()};
    const NodeData* table = frame->getNodeData(nodes.items);
    auto* dialog = new MasterColumnDialog(frame, "Link master column for: " + table->name,
                                          table->getDbName(), tree, nodes.items,
                                          childNames(*tree, nodes.items));

    // The user picks the order's id, names the link and maps it.
    wxTreeCtrl* masters = dialog->getMasterTree();
    wxTreeItemId chosen;
    std::function<void(const wxTreeItemId&)> find = [&](const wxTreeItemId& item) {
        const wxString text = masters->GetItemText(item);
        if (!chosen.IsOk() && (text == "id" || text.StartsWith("id ")))
            chosen = item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = masters->GetFirstChild(item, cookie); c.IsOk();
             c = masters->GetNextChild(item, cookie))
            find(c);
    };
    if (masters->GetRootItem().IsOk())
        find(masters->GetRootItem());
    if (!chosen.IsOk())
        fail("the master tree offers no \"id\"");
    else
        masters->SelectItem(chosen);
    masters->ExpandAll();
    dialog->getTitleControl()->SetValue("order_id");
    if (!dialog->getColumnChoice()->SetStringSelection("ORDER_ID"))
        fail("the column choice offers no ORDER_ID");
    // The dialog at its least size, and of it only what the user fills in: from the
    // top down to the master tree's last line, at the picture's proportions from the
    // left edge and never enlarged. The explanation and the buttons below would make
    // the whole dialog too small to read at the picture's size.
    place(dialog, wxSize(1, 1));
    masters->SetFocus();
    settle();
    int bottom = masters->GetScreenRect().GetBottom();
    wxTreeItemId last = masters->GetRootItem();
    while (last.IsOk() && masters->ItemHasChildren(last) && masters->IsExpanded(last))
        last = masters->GetLastChild(last);
    wxRect line;
    if (last.IsOk() && masters->GetBoundingRect(last, line, true))
        bottom = std::min(bottom, masters->ClientToScreen(line.GetBottomLeft()).y);
    const int height = std::max(size.y, bottom + 1 - dialog->GetScreenPosition().y + 12);
    const int width = std::min(dialog->GetSize().x, int(height * double(size.x) / size.y + 0.5));
    return {frame, dialog, wxRect(0, 0, width, int(width * double(size.y) / size.x + 0.5)),
            wxImage()};
}

Shot virtualColumn(const wxSize& size)
{
    // As "Add a virtual column" opens it on the orders.
    MainFrame* frame = sampleMainFrame(wxSize(900, 650));
    frame->Hide();
    const SampleNodes nodes = sampleNodes(frame);
    if (!nodes.orders.IsOk())
        return {frame, nullptr, wxRect(), wxImage()};
    wxTreeCtrl* tree = frame->getInputTree();
    const NodeData* table = frame->getNodeData(nodes.orders);
    auto* dialog = new VirtualColumnDialog(
        frame, "Add a virtual column to: " + table->name,
        defaultVirtualColumnName(*tree, nodes.orders), table->getDbName(),
        childNames(*tree, nodes.orders));

    // The user names it, gives the value every order gets and maps it.
    dialog->getNameControl()->SetValue("source");
    dialog->getSpecificRadio()->SetValue(true);
    dialog->getValueControl()->SetValue("Web shop");
    if (!dialog->getColumnChoice()->SetStringSelection("SOURCE"))
        fail("the column choice offers no SOURCE");
    place(dialog, size);
    dialog->getColumnChoice()->SetFocus();
    return {frame, dialog, wxRect(), wxImage()};
}

Shot dataImport(const wxSize& size)
{
    // As "Run data import..." opens it on the sample project.
    MainFrame* frame = sampleMainFrame(wxSize(900, 650));
    frame->Hide();
    auto* dialog = new ImportOptionsDialog(frame);
    place(dialog, size);
    dialog->startButton->SetFocus();
    return {frame, dialog, wxRect(), wxImage()};
}

// A run's progress that shows nothing: the pictures need only the run's result.
class QuietProgress : public Progress
{
public:
    bool step(int32_t, const wxString&) override { return true; }
};

// The dialogs of the comparison run: no progress window, and the data comparer window
// photographed where the run shows it. Anything else the run would put to the user
// means the sample is wrong.
class PhotographingRunDialogs : public RunDialogs
{
public:
    PhotographingRunDialogs(const wxSize& size, std::function<wxImage(wxDialog&)> photograph)
        : size(size), photograph(std::move(photograph)) {}

    wxImage image;

    std::unique_ptr<Progress> createProgress(const wxString&, const wxString&, wxWindow*) override
    {
        return std::make_unique<QuietProgress>();
    }
    bool confirmCommit(wxWindow*, int32_t, int32_t) override
    {
        fail("the comparison asked to commit");
        return false;
    }
    void showStopped(wxWindow*, const wxString& message) override
    {
        fail("the comparison stopped: " + message);
    }
    void warnNoColumnsMapped(wxWindow*, const wxString& node, const wxString&) override
    {
        fail("no column of " + node + " is mapped");
    }
    void showDuplicateMapping(wxWindow*, const wxString& column, const wxString&,
                              const wxString&) override
    {
        fail("two nodes map to " + column);
    }
    bool confirmTruncation(wxWindow*, const wxString& columns) override
    {
        fail("columns too short: " + columns);
        return false;
    }
    void showDatabaseError(const IBPP::Exception& e) override
    {
        fail(wxString("database error: ") + e.what());
    }
    void showUnexpectedError(const std::exception& e) override
    {
        fail(wxString("error: ") + e.what());
    }
    void showComparison(wxDialog& dialog) override
    {
        place(&dialog, size);
        image = photograph(dialog);
    }

private:
    wxSize size;
    std::function<wxImage(wxDialog&)> photograph;
};

wxImage photograph(wxWindow* window, const wxRect& area = wxRect());

// Shows the tab of table with its first pair of different rows selected.
void showDifferentPair(CompareDialog& dialog, const wxString& table)
{
    wxAuiNotebook* notebook = dialog.getNotebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        if (notebook->GetPageText(page) != table)
            continue;
        // The window orders its tabs by where their stores lie in memory, which can
        // change from run to run: the tab goes first, as a user can drag it.
        if (page != 0)
        {
            wxWindow* moved = notebook->GetPage(page);
            notebook->RemovePage(page);
            notebook->InsertPage(0, moved, table, true);
            page = 0;
        }
        notebook->SetSelection(page);
        auto* panel = dynamic_cast<ComparePanel*>(notebook->GetPage(page));
        DataGrid* grid = panel ? panel->getGrid() : nullptr;
        if (!grid)
            break;
        const std::vector<wxString> legend = panel->legendTexts();
        for (int row = 0; row + 1 < grid->GetNumberRows(); ++row)
        {
            if (grid->GetRowLabelValue(row).empty())
                continue;
            // A pair is the file's row, labelled with its record number, over the
            // table's row.
            if (!grid->GetRowLabelValue(row + 1).empty())
                continue;
            grid->SelectRow(row);
            grid->SelectRow(row + 1, true);
            grid->SetGridCursor(row, 0);
            grid->MakeCellVisible(0, 0);
            grid->SetFocus();
            return;
        }
        fail("the comparison of " + table + " has no different rows");
        return;
    }
    fail("the data comparer window has no tab " + table);
}

Shot dataComparer(const wxSize& size)
{
    // A comparison of the sample project, run as "Run data import..." runs it with
    // every kind of record chosen.
    MainFrame* frame = sampleMainFrame(wxSize(900, 650));
    frame->Hide();
    auto dialogs = std::make_unique<PhotographingRunDialogs>(size, [](wxDialog& dialog) {
        auto& comparer = dynamic_cast<CompareDialog&>(dialog);
        showDifferentPair(comparer, "ORDERS");
        return photograph(&comparer);
    });
    PhotographingRunDialogs* run = dialogs.get();
    frame->setRunDialogs(std::move(dialogs));
    ImportOptionsDialog options(frame);
    options.compareRadio->SetValue(true);
    for (wxCheckBox* check : {options.identicalCheck, options.differentCheck,
                              options.notInDatabaseCheck, options.missingFromInputCheck})
        check->SetValue(true);
    if (!frame->runImport(options, false))
        fail("the comparison did not finish");
    if (!run->image.IsOk())
        fail("the comparison showed no data comparer window");
    return {frame, nullptr, wxRect(), run->image};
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
        {"master_link_small.png", {340, 267}, 1.0, masterLink},
        {"virtual_column_small.png", {350, 306}, 1.4, virtualColumn},
        {"quarnello_main_screen_small.png", {600, 459}, 1.6, mainScreen},
    };
    return all;
}

wxImage photograph(wxWindow* window, const wxRect& area)
{
    wxWindow* top = wxGetTopLevelParent(window);
    top->Raise();
    top->Refresh();
    top->Update();
    settle();
    wxRect rect = window->GetScreenRect();
    if (!area.IsEmpty())
        rect = wxRect(rect.GetPosition() + area.GetPosition(), area.GetSize());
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

// Any modal dialog or message box that a picture's window opens by itself means the
// sample went wrong: it is refused and reported instead of waiting for an answer.
class RefuseModalDialogs : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        fail("unexpected dialog \"" + dialog->GetTitle() + "\"");
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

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
        refuse.Register();
        if (!movePointerAway())
            fail("cannot move the mouse pointer out of the way");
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
        refuse.Unregister();
        DatabaseConnection::getInstance().reset();
        return wxApp::OnExit();
    }

private:
    void take()
    {
        const wxSize windowSize(int(wanted->size.x * wanted->scale + 0.5),
                                int(wanted->size.y * wanted->scale + 0.5));
        Shot shot = wanted->take(windowSize);
        settle();
        const wxImage image = fitTo(shot.image.IsOk()
                                        ? shot.image
                                        : photograph(shot.part ? shot.part : shot.window, shot.area),
                                    wanted->size);
        const wxString path = output + "/" + wanted->name;
        if (!failed && savePicture(image, path))
            printf("%s %dx%d\n", wanted->name, image.GetWidth(), image.GetHeight());
        else
            fail("not written: " + path);
        shot.window->Destroy();
        ExitMainLoop();
    }

    const Picture* wanted = nullptr;
    wxString output;
    RefuseModalDialogs refuse;
};

// A fixed place for the samples, so that a path shown in a picture stays the same from
// one run to the next (the pictures are taken one after the other), with the private
// lock and temporary folders the embedded engine wants, and a GTK set-up of its own:
// no caret blinking and no animation, so that two runs give the same pictures.
void prepareSampleFolder()
{
    sampleFolder = wxFileName::GetTempDir() + "/quarnello-samples";
    wxFileName::Rmdir(sampleFolder, wxPATH_RMDIR_RECURSIVE);
    for (const char* sub : {"", "/lock", "/tmp", "/config/gtk-3.0"})
        wxFileName::Mkdir(sampleFolder + sub, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    setenv("FIREBIRD_LOCK", (sampleFolder + "/lock").utf8_str(), 1);
    setenv("FIREBIRD_TMP", (sampleFolder + "/tmp").utf8_str(), 1);
    setenv("XDG_CONFIG_HOME", (sampleFolder + "/config").utf8_str(), 1);
    writeSample("config/gtk-3.0/settings.ini",
                "[Settings]\ngtk-cursor-blink=false\ngtk-enable-animations=false\n");
}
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
    prepareSampleFolder();
    const int rc = wxEntry(argc, argv);
    wxFileName::Rmdir(sampleFolder, wxPATH_RMDIR_RECURSIVE);
    return rc;
}
