#pragma once

// Command ids of the main window's menus, toolbar and pop-up menus. The same id stands
// for a command wherever it is offered; the command table binds each to its handler.
enum CommandId
{
    ID_NEW_PROJECT = 1002,
    ID_LOAD_PROJECT = 1003,
    ID_SAVE_PROJECT = 1004,
    ID_SAVE_PROJECT_AS = 1005,
    ID_RUN_DATA_IMPORT = 1006,
    ID_EXIT = 1007,
    ID_REFRESH_DATABASE = 1008,
    ID_CONNECTION_INFO = 1009,
    ID_RUN_QUERY = 1010,
    ID_DELETE_FROM_TABLE = 1011,
    ID_ADD_PRIMARY_KEY = 1012,
    ID_CLEAR_ALL_MAPPINGS = 1013,
    ID_MAP_AUTOMATICALLY = 1014,
    ID_MAP_TO_DATABASE = 1015,
    ID_CLEAR_MAPPING = 1016,
    ID_ADD_VIRTUAL_COLUMN = 1017,
    ID_REMOVE_VIRTUAL_COLUMN = 1018,
    ID_MAP_MASTER_COLUMNS = 1019,
    ID_SHOW_DATA_SAMPLE = 1020,
    ID_MANUAL = 1021,
    ID_ABOUT = 1022
};
