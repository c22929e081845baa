// The table most comparer tests compare with: a primary key, a CHECK constraint, a
// NUMERIC(18,4), a text BLOB, a CHAR, a column with a DEFAULT, and a child table whose
// foreign key holds one of the rows. Its comparison gives every record state.
#pragma once

#include "ComparedTables.h"

#include <wx/frame.h>

#include "comparer/ComparePanel.h"
#include "comparer/DataGrid.h"
#include "comparer/DataGridTable.h"
#include "database/TextConversion.h"

inline std::vector<std::string> itemsDdl()
{
    return {"create table items (id integer not null primary key, name varchar(20),"
            " qty integer check (qty >= 0), price numeric(18,4), memo blob sub_type text,"
            " code char(5), made date default '2024-01-01')",
            "create table parts (id integer not null primary key,"
            " item_id integer references items (id))",
            "insert into items (id, name, qty, price, memo, code) values"
            " (1, 'one', 1, 1.5, 'm1', 'A')",
            "insert into items (id, name, qty, price, memo, code) values"
            " (2, 'two', 2, 2.5, 'm2', 'B')",
            "insert into items (id, name, qty, price, memo, code) values"
            " (3, 'three', 3, 3.5, 'm3', 'C')",
            "insert into items (id, name, qty, price, memo, code) values"
            " (10, 'ten', 10, 10, 'm10', 'X')",
            "insert into items (id, name, qty, price, memo, code) values"
            " (11, 'eleven', 11, 11, 'm11', 'Y')",
            "insert into items (id, name, qty, price, memo, code) values"
            " (12, 'twelve', 12, 12, 'm12', 'Z')",
            "insert into parts values (1, 11)"};
}

// Grid rows after the comparison (record numbers in brackets):
//   0 Identical 1 [1]; 1-2 Different pair 2 [2] (NAME and QTY differ, CODE differs but is
//   not compared); 3-4 Different pair 3 [3] (NAME); 5 New 4 [4] (no PRICE); 6 New 5 [5]
//   (breaks the CHECK); 7 New 6 [6]; 8 New 7 [7] (breaks the CHECK); 9-11 not in the
//   input: 10 [8], 11 [9] (a part refers to it), 12 [10].
enum ItemColumn
{
    cId,
    cName,
    cQty,
    cPrice,
    cMemo,
    cCode
};

class ItemsTest : public ::testing::Test
{
protected:
    ItemsTest()
        : db(itemsDdl()),
          items("ITEMS", {{"ID", true}, {"NAME"}, {"QTY"}, {"PRICE"}, {"MEMO"},
                          {"CODE", false, ntInputValue, false}})
    {
        setQuoteNames(false);
    }
    ~ItemsTest() override
    {
        delete frame;  // the panel's grid empties the store: it goes first
        setQuoteNames(true);
    }

    void compareItems()
    {
        items.compare(store, {{"1", "one", "1", "1.5", "m1", "A"},
                              {"2", "TWO", "20", "2.5", "m2", "Q"},
                              {"3", "THREE", "3", "3.5", "m3", "C"},
                              {"4", "four", "4", std::nullopt, "m4", "D"},
                              {"5", "five", "-1", "5", "m5", "E"},
                              {"6", "six", "6", "6", "m6", "F"},
                              {"7", "seven", "-2", "7", "m7", "G"}});
    }

    // The table changed by the statements, then compared and shown afresh, with a
    // new write-back prompt.
    void compareAfresh(const std::vector<std::string>& statements)
    {
        db.tdb.run(statements);
        delete frame;
        frame = nullptr;
        store.clear();
        compareItems();
        showPanel();
        prompt = ScriptedPrompt();
    }

    ComparePanel* showPanel()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "comparer test");
        panel = new ComparePanel(frame, &store, "ITEMS");
        panel->setWriteBackPrompt(&prompt);
        return panel;
    }
    DataGrid* grid() { return panel->getGrid(); }
    DataGridTable* table() { return grid()->getDataGridTable(); }

    // Selects whole rows, as clicking their labels does.
    void selectRows(std::initializer_list<int> rows)
    {
        grid()->ClearSelection();
        for (int row : rows)
            grid()->SelectRow(row, true);
    }

    // The ID cells of the grid, with the row's state letter: N, I, D (input row), d, M.
    std::vector<std::string> gridRows()
    {
        std::vector<std::string> out;
        for (int r = 0; r < table()->GetNumberRows(); ++r)
        {
            const int state = table()->getRowState(r);
            const char* letter = state == 1 ? "N" : state == 2 ? "I" : state == 8 ? "M"
                                 : store.getRow(r).isInputRowOfPair() ? "D" : "d";
            out.push_back(letter + table()->GetValue(r, cId).utf8_string());
        }
        return out;
    }

    ComparerDatabase db;
    ComparedTable items;
    GridRowStore store;
    ScriptedPrompt prompt;
    wxFrame* frame = nullptr;
    ComparePanel* panel = nullptr;
};
