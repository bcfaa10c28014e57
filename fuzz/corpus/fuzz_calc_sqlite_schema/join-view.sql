CREATE TABLE t(x);
INSERT INTO t VALUES(1),(2),(3),(4),(5),(6),(7),(8),(9),(10);
CREATE VIEW methods AS SELECT 'Zn'||a.x||b.x||c.x||d.x||e.x AS Element,'o' AS Object,0 c1,1 c2,2 c3,3 c4,4 c5,5 d1,5 d2,5 d3,5 d4,9 delta1,9 delta2,9 delta3,9 delta4 FROM t a,t b,t c,t d,t e,t f,t g;
