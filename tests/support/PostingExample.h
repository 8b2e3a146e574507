#pragma once

#include <string>
#include <vector>

// A transfer in, a purchase and a sale in the export layout, all passing the row check with the
// default settings and rules: the statement the posting tests post, through the window, the
// in-process host, a real host and the command line alike.
// Inline, so that it is initialised before any test's own statements built from it.
inline const std::string kExampleStatement =
    "\xEF\xBB\xBF"
    "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\r\n"
    "05.03.2012,Bank,Einzahlungen,Abgeschlossen,\"100,00\",\"0,00\",T1\r\n"
    "06.03.2012,Lampen GmbH,Zahlung gesendet,Abgeschlossen,\"-1.012,50\",\"0,00\",T2\r\n"
    "07.03.2012,Max Muster,Website-Zahlung erhalten,Abgeschlossen,\"40,00\",\"-1,06\",T3\r\n";

// The record lines its posting gives, each without its line feed, for range "RE" from
// firstNumber on, entered on 14.03.2012, with the tax keys of the demo books (3400 input tax
// key 9, 8400 output tax key 3).
std::vector<std::string> ExampleBatchLines(int firstNumber);
// The same lines as one batch text: joined by line feeds, the last without one.
std::string ExampleBatchText(int firstNumber);
