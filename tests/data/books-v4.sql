-- Books of schema version 4, as quorva of that version made them: `quorva init books.db --year
-- 2012 --demo`; over the bus a PostBatch of a purchase and a sale with its two split lines (codes
-- T-1, T-2), an AddBookingsToBatch of one line with texts in fields 10 and 11, a PostBatch of two
-- rows (codes T-3 and none) and a PostBatch of one row (code T-4); then `quorva remove-batch
-- books.db 4`, so the books have counted one batch past the last one they hold. Dumped with
-- `sqlite3 books.db .dump`, which leaves out the version: the last line sets it.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE books (id INTEGER PRIMARY KEY CHECK (id = 1), booking_year INTEGER NOT NULL,
  last_batch INTEGER NOT NULL DEFAULT 0);
INSERT INTO books VALUES(1,2012,4);
CREATE TABLE accounts (
  number INTEGER PRIMARY KEY, name TEXT NOT NULL, balance_cents INTEGER NOT NULL DEFAULT 0,
  reserved_2 INTEGER NOT NULL DEFAULT 0, reserved_3 INTEGER NOT NULL DEFAULT 0,
  ignore_tax_key INTEGER NOT NULL DEFAULT 0, reserved_5 INTEGER NOT NULL DEFAULT 0,
  tax_key INTEGER NOT NULL DEFAULT 0, reserved_7 INTEGER NOT NULL DEFAULT 0,
  reserved_8 INTEGER NOT NULL DEFAULT 0, reserved_text_9 TEXT NOT NULL DEFAULT '',
  reserved_text_10 TEXT NOT NULL DEFAULT '', reserved_11 INTEGER NOT NULL DEFAULT 0);
INSERT INTO accounts VALUES(1000,'Kasse',35050,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1200,'Bank',1520000,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1210,'PayPal',123456,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1360,'Geldtransit',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(3400,'Wareneingang 19 % Vorsteuer',0,0,0,0,0,9,0,0,'','',0);
INSERT INTO accounts VALUES(4970,'Nebenkosten des Geldverkehrs',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(4980,'Betriebsbedarf',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(8300,'Erlöse 7 % USt',0,0,0,0,0,2,0,0,'','',0);
INSERT INTO accounts VALUES(8400,'Erlöse 19 % USt',0,0,0,0,0,3,0,0,'','',0);
CREATE TABLE ranges (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,
  next_number INTEGER NOT NULL);
INSERT INTO ranges VALUES(1,'RE',175);
INSERT INTO ranges VALUES(2,'PP',1);
INSERT INTO ranges VALUES(3,'BA',1);
CREATE TABLE batch (
  id INTEGER PRIMARY KEY, call INTEGER NOT NULL, line INTEGER NOT NULL, original TEXT NOT NULL,
  split INTEGER NOT NULL, booking_date TEXT NOT NULL, entry_date TEXT NOT NULL,
  range TEXT NOT NULL, document_number INTEGER, text TEXT NOT NULL,
  amount_cents INTEGER NOT NULL, debit INTEGER, credit INTEGER NOT NULL,
  tax_key INTEGER NOT NULL, field10 TEXT NOT NULL, field11 TEXT NOT NULL,
  currency TEXT NOT NULL);
INSERT INTO batch VALUES(1,1,1,'05.03.2012;14.03.2012;"RE";170;"Bestellung 4711";-1.234,56;3400;1210;0;"";"";"EUR"',0,'05.03.2012','14.03.2012','RE',170,'Bestellung 4711',-123456,3400,1210,0,'','','EUR');
INSERT INTO batch VALUES(2,1,2,'06.03.2012;14.03.2012;"RE";171;"Verkauf 1";1.199,56;1210;0;0;"";"";"EUR"',0,'06.03.2012','14.03.2012','RE',171,'Verkauf 1',119956,1210,0,0,'','','EUR');
INSERT INTO batch VALUES(3,1,3,';;"";;"Erlöse";1.234,56;;8400;3;"";"";"EUR"',1,'','','',NULL,'Erlöse',123456,NULL,8400,3,'','','EUR');
INSERT INTO batch VALUES(4,1,4,';;"";;"Paypal Gebühren";-35,00;;4970;0;"";"";"EUR"',1,'','','',NULL,'Paypal Gebühren',-3500,NULL,4970,0,'','','EUR');
INSERT INTO batch VALUES(5,2,1,'07.03.2012;14.03.2012;"PP";1;"Umbuchung";50,00;1360;1210;0;"K-10";"X-11";"EUR"',0,'07.03.2012','14.03.2012','PP',1,'Umbuchung',5000,1360,1210,0,'K-10','X-11','EUR');
INSERT INTO batch VALUES(6,3,1,'08.03.2012;15.03.2012;"RE";172;"Bestellung 4712";-10,00;3400;1210;0;"";"";"EUR"',0,'08.03.2012','15.03.2012','RE',172,'Bestellung 4712',-1000,3400,1210,0,'','','EUR');
INSERT INTO batch VALUES(7,3,2,'09.03.2012;15.03.2012;"RE";173;"Bestellung 4713";-20,00;4980;1210;0;"";"";"EUR"',0,'09.03.2012','15.03.2012','RE',173,'Bestellung 4713',-2000,4980,1210,0,'','','EUR');
CREATE TABLE debtors (
  number INTEGER PRIMARY KEY, arg1 INTEGER NOT NULL,
  designation TEXT NOT NULL, customer_number TEXT NOT NULL, salutation TEXT NOT NULL,
  company TEXT NOT NULL, name TEXT NOT NULL, addition TEXT NOT NULL, street TEXT NOT NULL,
  postcode TEXT NOT NULL, city TEXT NOT NULL, country TEXT NOT NULL,
  contact_person TEXT NOT NULL, phone TEXT NOT NULL, fax TEXT NOT NULL, email TEXT NOT NULL,
  bank TEXT NOT NULL, bank_code TEXT NOT NULL, account_number TEXT NOT NULL,
  iban_swift TEXT NOT NULL, term_days INTEGER NOT NULL, discount_days INTEGER NOT NULL,
  discount_hundredths INTEGER NOT NULL, notes TEXT NOT NULL, direct_debit INTEGER NOT NULL);
CREATE TABLE posted_codes (id INTEGER PRIMARY KEY, code TEXT NOT NULL, call INTEGER NOT NULL,
  range TEXT NOT NULL, document_number INTEGER NOT NULL);
INSERT INTO posted_codes VALUES(1,'T-1',1,'RE',170);
INSERT INTO posted_codes VALUES(2,'T-2',1,'RE',171);
INSERT INTO posted_codes VALUES(3,'T-3',3,'RE',172);
CREATE INDEX posted_codes_by_code ON posted_codes (code);
CREATE INDEX posted_codes_by_call ON posted_codes (call);
COMMIT;
PRAGMA user_version=4;
