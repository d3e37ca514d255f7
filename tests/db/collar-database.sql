-- A small collar database for the database tests: the two views the program reads, over tables of a few
-- hundred rows, a login role that may only read the views and one that may read nothing.
CREATE DATABASE collars;
\connect collars

CREATE TABLE animals (id_animal integer PRIMARY KEY, name text NOT NULL, animal_code text NOT NULL);
CREATE TABLE activity (
    id_animal integer NOT NULL,
    id_collar integer NOT NULL,
    activity_mode_code integer NOT NULL,
    activity_mode_dt integer NOT NULL,
    acquisition_time timestamp NOT NULL,
    activity_1 integer,
    activity_2 integer,
    temperature integer
);

INSERT INTO animals VALUES (1, 'Fox "Reineke"', 'F01'), (2, 'Chamois', 'C07'), (3, 'Badger', 'B02');

-- Animal 1, mode 1 at 300 s: a day in May with a day of the month up to 12 and one above 12, so that a
-- date read the wrong way round finds other rows or none. Values above 255 and the temperatures -100 and
-- 156 (the stored byte 3) are among them.
INSERT INTO activity
SELECT 1, 11, 1, 300, day + n * interval '300 seconds', (n * 7) % 300, n % 256, n % 260 - 104
FROM (VALUES (timestamp '2011-05-03'), (timestamp '2011-05-20')) AS days(day), generate_series(1, 288) AS n
ORDER BY day, n;
-- A second collar with the same mode: the lowest collar names the mode.
INSERT INTO activity
SELECT 1, 12, 1, 300, timestamp '2011-05-25' + n * interval '300 seconds', 10, 20, 5 FROM generate_series(1, 12) AS n;
-- Mode 5 at 64 s.
INSERT INTO activity
SELECT 1, 11, 5, 64, timestamp '2011-06-01' + n * interval '64 seconds', n, n, 0 FROM generate_series(1, 100) AS n;
-- Animal 2: a test mode the reader cannot resolve, and 8-s data after 2004, beyond a 24-bit sample index.
INSERT INTO activity
SELECT 2, 21, 9, 300, timestamp '2012-03-01' + n * interval '300 seconds', n, n, 0 FROM generate_series(1, 50) AS n;
INSERT INTO activity
SELECT 2, 21, 4, 8, timestamp '2005-01-01' + n * interval '8 seconds', n, n, 0 FROM generate_series(1, 50) AS n;
-- Animal 3: samples before 2000.
INSERT INTO activity
SELECT 3, 31, 1, 300, timestamp '1999-12-31 23:00' + n * interval '300 seconds', n, n, 0 FROM generate_series(1, 24) AS n;

CREATE VIEW user_view_animals AS SELECT name, animal_code, id_animal FROM animals;
CREATE VIEW user_view_activity_animals AS
SELECT id_animal, activity_mode_code, activity_mode_dt, id_collar, acquisition_time, activity_1, activity_2, temperature
FROM activity;

-- The password holds what would be connection settings in a connection string.
CREATE ROLE collar_reader LOGIN PASSWORD 'x host=elsewhere ''q''';
GRANT SELECT ON user_view_animals, user_view_activity_animals TO collar_reader;
CREATE ROLE collar_guest LOGIN PASSWORD 'guest';
