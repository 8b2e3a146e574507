-- Books as quorva made them before they carried a schema version (PRAGMA user_version 0):
-- `quorva init books.db --year 2012 --demo`, then over the bus one AddBookingsToBatch of four
-- lines, two IncrementDocumentNumber of RE and one CreateDebtor; dumped with `sqlite3 books.db .dump`.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE books (id INTEGER PRIMARY KEY CHECK (id = 1), booking_year INTEGER NOT NULL);
INSERT INTO books VALUES(1,2012);
CREATE TABLE accounts (
  number INTEGER PRIMARY KEY, name TEXT NOT NULL, balance_cents INTEGER NOT NULL DEFAULT 0,
  out2 INTEGER NOT NULL DEFAULT 0, out3 INTEGER NOT NULL DEFAULT 0,
  ignore_tax_key INTEGER NOT NULL DEFAULT 0, out5 INTEGER NOT NULL DEFAULT 0,
  tax_key INTEGER NOT NULL DEFAULT 0, out7 INTEGER NOT NULL DEFAULT 0,
  out8 INTEGER NOT NULL DEFAULT 0, out9 TEXT NOT NULL DEFAULT '',
  out10 TEXT NOT NULL DEFAULT '', out11 INTEGER NOT NULL DEFAULT 0);
INSERT INTO accounts VALUES(1000,'Kasse',35050,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1200,'Bank',1520000,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1210,'PayPal',123456,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1360,'Geldtransit',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(3400,'Wareneingang 19 % Vorsteuer',0,0,0,0,0,9,0,0,'','',0);
INSERT INTO accounts VALUES(4970,'Nebenkosten des Geldverkehrs',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(4980,'Betriebsbedarf',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(8300,'Erlöse 7 % USt',0,0,0,0,0,2,0,0,'','',0);
INSERT INTO accounts VALUES(8400,'Erlöse 19 % USt',0,0,0,0,0,3,0,0,'','',0);
INSERT INTO accounts VALUES(10001,'Erika Mustermann',0,0,0,0,0,0,0,0,'','',0);
CREATE TABLE ranges (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,
  next_number INTEGER NOT NULL);
INSERT INTO ranges VALUES(1,'RE',172);
INSERT INTO ranges VALUES(2,'PP',1);
INSERT INTO ranges VALUES(3,'BA',1);
CREATE TABLE batch (
  id INTEGER PRIMARY KEY, call INTEGER NOT NULL, line INTEGER NOT NULL, original TEXT NOT NULL,
  split INTEGER NOT NULL, booking_date TEXT NOT NULL, entry_date TEXT NOT NULL,
  range TEXT NOT NULL, document_number INTEGER, text TEXT NOT NULL,
  amount_cents INTEGER NOT NULL, debit INTEGER, credit INTEGER NOT NULL,
  tax_key INTEGER NOT NULL, field10 TEXT NOT NULL, field11 TEXT NOT NULL,
  currency TEXT NOT NULL);
INSERT INTO batch VALUES(1,1,1,'05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";1234,56;3400;1210;0;"";"";"EUR"',0,'05.03.2012','14.03.2012','RE',170,'Bestellung 4711',123456,3400,1210,0,'','','EUR');
INSERT INTO batch VALUES(2,1,2,'06.03.2012;14.03.2012;"RE";171;"Verkauf 1";1.199,56;1210;0;0;"";"";"EUR"',0,'06.03.2012','14.03.2012','RE',171,'Verkauf 1',119956,1210,0,0,'','','EUR');
INSERT INTO batch VALUES(3,1,3,';;"";;"Erlöse";1.234,56;;8400;3;"";"";"EUR"',1,'','','',NULL,'Erlöse',123456,NULL,8400,3,'','','EUR');
INSERT INTO batch VALUES(4,1,4,';;"";;"Paypal Gebühren";-35,00;;4970;0;"";"";"EUR"',1,'','','',NULL,'Paypal Gebühren',-3500,NULL,4970,0,'','','EUR');
CREATE TABLE debtors (
  number INTEGER PRIMARY KEY, arg1 INTEGER NOT NULL,
  designation TEXT NOT NULL, customer_number TEXT NOT NULL, salutation TEXT NOT NULL,
  company TEXT NOT NULL, name TEXT NOT NULL, addition TEXT NOT NULL, street TEXT NOT NULL,
  postcode INTEGER NOT NULL, city TEXT NOT NULL, country TEXT NOT NULL,
  contact_person TEXT NOT NULL, phone TEXT NOT NULL, fax TEXT NOT NULL, email TEXT NOT NULL,
  bank TEXT NOT NULL, bank_code TEXT NOT NULL, account_number TEXT NOT NULL,
  iban_swift TEXT NOT NULL, term_days INTEGER NOT NULL, discount_days INTEGER NOT NULL,
  discount_hundredths INTEGER NOT NULL, notes TEXT NOT NULL, direct_debit INTEGER NOT NULL);
INSERT INTO debtors VALUES(10001,1,'Erika Mustermann','K-7','Frau','Muster GmbH','Erika Mustermann','2. OG','Hauptstraße 1',1067,'Dresden','DE','Max Muster','0351 1234','0351 1235','erika@example.org','Sparkasse','85050300','1234567','DE02120300000000202051',14,7,200,'aus PayPal',1);
COMMIT;
