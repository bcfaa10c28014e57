CREATE TABLE methods(Element TEXT,Object TEXT,c1 REAL,c2 REAL,c3 REAL,c4 REAL,c5 REAL,d1 REAL,d2 REAL,d3 REAL,d4 REAL,delta1 REAL,delta2 REAL,delta3 REAL,delta4 REAL);
INSERT INTO methods VALUES('Zn','Питьевая вода',0.0005,0.005,0.05,0.5,5,28,22,17,14,50,40,30,25);
INSERT INTO methods VALUES('Cd','Питьевая вода',0.0001,0.001,0.01,0.1,1,30,25,20,15,50,40,30,25);
