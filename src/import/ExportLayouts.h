#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/Settings.h"
#include "import/StatementProfile.h"
#include "import/StatementTable.h"

// One settings line of a preset: a key of the user section and its value.
using PresetLine = std::pair<std::string_view, std::string>;

// The layout of the profile whose columns the statement's first line holds (RecognizeProfile);
// Unknown when it is none of them.
ExportLayout RecognizeLayout(const StatementTable& statement);

// The German name of the layout, as messages call it.
std::string_view LayoutName(ExportLayout layout);

// The settings lines that book a statement of this layout right, in file order, made from its
// profile; none for Unknown. The classic layout's are the first-start values.
std::vector<PresetLine> LayoutPreset(ExportLayout layout);

// The settings as they read a statement of this layout: each group of settings lines that holds
// what a preset (or the first start) wrote, for whichever known layout, takes this layout's
// preset; a group the user has changed stays as the user wrote it. So one settings folder reads
// every known layout, and a statement of the layout the file was written for reads as the file
// says. The groups: the date, gross and fee columns, the booking-text columns, the case patterns
// with their form, the debtor field map. Unknown leaves the settings as they are.
UserSettings SettingsForLayout(UserSettings settings, ExportLayout layout);

// The first column the settings name that the statement lacks, in this order: the date, gross
// and fee columns, the booking-text columns, the columns of the case patterns; nothing when it
// has them all.
std::optional<std::string> MissingSettingsColumn(const StatementTable& statement,
                                                 const UserSettings& settings);
