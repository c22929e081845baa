// The toolkit and standard headers that most of the program's sources include,
// compiled once per build folder instead of once per source file. Only headers
// that need no macro of ours in front of them belong here.
#pragma once

#include <wx/wx.h>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/strconv.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
