CREATE TABLE methods(Element,Object,c1,c2,c3,c4,d1,d2,d3,d4,delta1,delta2,delta3,delta4);
INSERT INTO methods VALUES('Zn','x',0,1,2,3,5,5,5,5,9,9,9,9);
