// A main frame over a real database for the properties grid's tests: the database tree
// loaded, an input tree built by hand, the settings a project would have, and the
// moves of a user in the grid (open a cell's editor, pick an entry, type a text).
#pragma once

#include "AppDatabase.h"
#include "InputTreeFixture.h"
#include "PickKeyColumns.h"
#include "SqlDialogExpectation.h"

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/BetterGridCellChoiceEditor.h"
#include "app/PropertiesGrid.h"
#include "database/TextConversion.h"

class PropertiesFixture : public InputTreeFixture
{
protected:
    void SetUp() override
    {
        InputTreeFixture::SetUp();
        grid = frame->getPropertiesGrid();
        dbTree = frame->getDatabaseTree();
        const char* values[][2] = {{"case", "1"}, {"quote_names", "0"}};
        for (const auto& value : values)
            frame->getSettings().setSetting(value[0], value[1]);
        setQuoteNames(false);
    }
    void TearDown() override
    {
        InputTreeFixture::TearDown();
        database.reset();
        setQuoteNames(true);
    }

    // The database, made the working connection, and the database tree loaded from it.
    void connect(const std::vector<std::string>& ddl)
    {
        database = std::make_unique<AppDatabase>(ddl);
        frame->loadDatabaseTree(nullptr, wxString());
    }
    // The same for a database of charset, connected through connectionCharset.
    void connect(const std::vector<std::string>& ddl, const std::string& charset,
                 const std::string& connectionCharset)
    {
        database = std::make_unique<AppDatabase>(ddl, charset);
        DatabaseConnection& connection = DatabaseConnection::getInstance();
        connection.reset();
        ASSERT_TRUE(connection.connectDatabase("", wxString::FromUTF8(database->tdb.path()),
                                               wxString::FromUTF8(database->tdb.user()), "",
                                               wxString::FromUTF8(connectionCharset)));
        connection.activateConnection();
        frame->loadDatabaseTree(nullptr, wxString());
    }

    void map(const wxTreeItemId& item, const wxString& dbName, bool key = false)
    {
        frame->updateNodeMapping(item, nullptr, &dbName, key);
    }

    std::vector<wxTreeItemId> childrenOf(const wxTreeItemId& item)
    {
        std::vector<wxTreeItemId> children;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
             c = tree->GetNextChild(item, cookie))
            children.push_back(c);
        return children;
    }

    void select(const wxTreeItemId& item)
    {
        tree->SelectItem(item);
        frame->fillPropertiesGrid();
    }

    int rowOf(const wxString& label)
    {
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            if (grid->GetRowLabelValue(r) == label)
                return r;
        ADD_FAILURE() << "no row " << label.utf8_string();
        return -1;
    }
    wxString cell(const wxString& label) { return grid->GetCellValue(rowOf(label), 0); }

    std::vector<wxString> labels()
    {
        std::vector<wxString> all;
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            all.push_back(grid->GetRowLabelValue(r));
        return all;
    }

    // The entries of a table or column choice row; empty for another kind of row.
    std::vector<wxString> choices(const wxString& label)
    {
        GridEditorRef editor(grid, rowOf(label), 0);
        std::vector<wxString> entries;
        if (auto* better = dynamic_cast<BetterGridCellChoiceEditor*>(editor.get()))
            for (const wxString& entry : better->getChoices())
                entries.push_back(entry);
        return entries;
    }

    // Opens the row's editor as a click on the cell does.
    void openEditor(const wxString& label)
    {
        grid->SetGridCursor(rowOf(label), 0);
        grid->EnableCellEditControl();
    }
    wxWindow* editorWindow(const wxString& label)
    {
        GridEditorRef editor(grid, rowOf(label), 0);
        return editor->GetWindow();
    }
    wxComboBox* combo(const wxString& label)
    {
        return dynamic_cast<wxComboBox*>(editorWindow(label));
    }

    // Picks entry in the row's drop-down, as the user does with the mouse.
    void pick(const wxString& label, const wxString& entry)
    {
        openEditor(label);
        wxComboBox* box = combo(label);
        ASSERT_NE(nullptr, box);
        const int index = box->FindString(entry, true);
        ASSERT_NE(wxNOT_FOUND, index) << entry.utf8_string();
        box->SetSelection(index);
        wxCommandEvent picked(wxEVT_COMBOBOX, box->GetId());
        picked.SetEventObject(box);
        picked.SetInt(index);
        picked.SetString(entry);
        box->GetEventHandler()->ProcessEvent(picked);
    }

    // Types text into a text row and leaves the cell.
    void type(const wxString& label, const wxString& text)
    {
        openEditor(label);
        auto* control = dynamic_cast<wxTextCtrl*>(editorWindow(label));
        ASSERT_NE(nullptr, control);
        control->SetValue(text);
        grid->DisableCellEditControl();
    }

    // A change report for the row, as the grid sends it; true when it was let through.
    bool reportChange(const wxString& label)
    {
        wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, rowOf(label), 0);
        grid->GetEventHandler()->ProcessEvent(changed);
        return changed.IsAllowed();
    }

    // Analyses the CSV file at input with settings, as applying a project does, and makes
    // the table of its record node as "[create new...]" in the grid does, keyed by the
    // first column; the statement that made it.
    std::string createTableFromAnalysis(ProjectSettings settings, const std::string& input)
    {
        settings.setSetting("case", "0");
        settings.setSetting("quote_names", "0");
        frame->getSettings() = settings;
        tree->DeleteAllItems();
        if (!frame->analyzeCsvInput(wxString::FromUTF8(input)))
        {
            ADD_FAILURE() << "cannot analyse " << input;
            return std::string();
        }
        frame->labelInputItems(tree->GetRootItem());
        select(childrenOf(tree->GetRootItem()).at(0));
        ShownSql shown;
        wxTEST_DIALOG(pick("Firebird table", "[create new...]"), PickKeyColumns({0}),
                      ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
        return shown.statement.utf8_string();
    }

    // The names in the first line of a CSV text.
    static std::vector<std::string> headerNames(const std::string& csv)
    {
        const std::string header = csv.substr(0, csv.find('\n'));
        std::vector<std::string> names;
        for (size_t start = 0, end; start <= header.size(); start = end + 1)
        {
            end = std::min(header.find(',', start), header.size());
            names.push_back(header.substr(start, end - start));
        }
        return names;
    }

    // A query of the columns of table as text, in the order of the first.
    static std::string selectAsText(const std::vector<std::string>& columns, const std::string& table)
    {
        std::string select;
        for (const std::string& column : columns)
            select += (select.empty() ? "select " : ", ") + ("cast(" + column + " as varchar(40))");
        return select + " from " + table + " order by " + columns.at(0);
    }

    wxString selectedDatabaseItem()
    {
        const wxTreeItemId item = dbTree->GetSelection();
        return item.IsOk() ? dbTree->GetItemText(item) : wxString();
    }

    wxGrid* grid = nullptr;
    wxTreeCtrl* dbTree = nullptr;
    std::unique_ptr<AppDatabase> database;
};
