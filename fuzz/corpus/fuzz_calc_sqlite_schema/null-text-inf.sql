CREATE TABLE methods(Element TEXT,Object TEXT,c1 REAL,c2 REAL,c3 REAL,c4 REAL,c5 REAL,d1 REAL,d2 REAL,d3 REAL,d4 REAL,delta1 REAL,delta2 REAL,delta3 REAL,delta4 REAL);
INSERT INTO methods VALUES('Zn','a',0,1,NULL,3,4,5,5,5,5,9,9,9,9);
INSERT INTO methods VALUES('Cd','a',0,1,2,3,'four',5,5,5,5,9,9,9,9);
INSERT INTO methods VALUES('Pb','a',0,1,2,3,9e999,5,5,5,5,9,9,9,9);
