#pragma once

#include <string>

// A statement in the export layout with the buyer columns the default debtor map reads: three
// sales (rows 0, 2, 3; rows 0 and 3 from the same buyer), a transfer in (1) and a purchase (4).
// Every row passes the row check with the default settings and rules.
inline const std::string kDebtorStatement =
    "\xEF\xBB\xBF"
    "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode,Von E-Mail-Adresse,Adresse,"
    "Adresse Zeile 2/Adresszusatz,PLZ,Stadt,Land,Telefonnummer der Kontaktperson\r\n"
    "05.03.2012,Max Muster,Website-Zahlung,Abgeschlossen,\"40,00\",\"-1,06\",T1,"
    "max@example.de,Hauptstraße 1,c/o Büro,01067,Dresden,Deutschland,+49 351 1\r\n"
    "06.03.2012,Bank,Einzahlungen,Abgeschlossen,\"100,00\",\"0,00\",T2,,,,,,,\r\n"
    "07.03.2012,Jürgen Müller,Website-Zahlung,Abgeschlossen,\"25,00\",\"-0,82\",T3,"
    "juergen@example.de,Königsallee 27,,40212,Düsseldorf,Deutschland,\r\n"
    "08.03.2012,Max Muster,Zahlung erhalten,Abgeschlossen,\"12,00\",\"-0,58\",T4,"
    "max@example.de,Hauptstraße 1,c/o Büro,01067,Dresden,Deutschland,+49 351 1\r\n"
    "09.03.2012,Lampen GmbH,Zahlung gesendet,Abgeschlossen,\"-12,50\",\"0,00\",T5,,,,,,,\r\n";
