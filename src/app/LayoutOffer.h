#pragma once

class ImportSession;
class Screen;

// After a statement is read and before the table is filled: when the statement is of a known
// layout and lacks a column the settings name, asks once whether to take that layout's settings;
// "Ja" writes them (and says so when that fails), "Nein" changes nothing.
void OfferLayoutPreset(ImportSession& session, Screen& screen);

// After the fill of a statement with data rows: the columns the case patterns name that the
// statement lacks, in one message.
void ReportPatternColumnsMissing(const ImportSession& session, Screen& screen);
