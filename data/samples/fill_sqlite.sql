-- A schema for db fill: a self-reference, a cycle of two tables with one nullable edge, a
-- primary key of two foreign keys, a unique pair, generated columns, CHECKs, the common
-- types, and names with spaces and mixed case.
PRAGMA foreign_keys = ON;
CREATE TABLE "Department" (
  dept_id INTEGER PRIMARY KEY,
  name VARCHAR(40) NOT NULL UNIQUE,
  manager_id INTEGER REFERENCES employee(emp_id),
  budget DECIMAL(12,2) CHECK (budget BETWEEN 1000 AND 500000)
);
CREATE TABLE employee (
  emp_id INTEGER PRIMARY KEY,
  first_name VARCHAR(30) NOT NULL,
  last_name VARCHAR(30) NOT NULL,
  email VARCHAR(60) NOT NULL UNIQUE,
  dept_id INTEGER NOT NULL REFERENCES "Department"(dept_id),
  boss_id INTEGER REFERENCES employee(emp_id),
  hired DATE NOT NULL,
  salary NUMERIC(10,2) NOT NULL CHECK (salary > 0),
  grade INTEGER NOT NULL CHECK (grade >= 1 AND grade <= 9),
  status VARCHAR(10) NOT NULL CHECK (status IN ('active', 'leave', 'gone')),
  active BOOLEAN NOT NULL,
  full_name TEXT GENERATED ALWAYS AS (first_name || ' ' || last_name) VIRTUAL
);
CREATE TABLE "Product Item" (
  "Item Id" INTEGER PRIMARY KEY,
  "Item Code" VARCHAR(12) NOT NULL,
  "Maker" VARCHAR(30) NOT NULL,
  price NUMERIC(8,2) NOT NULL CHECK (price >= 0.5),
  weight REAL,
  description TEXT,
  created_at TIMESTAMP NOT NULL,
  UNIQUE ("Maker", "Item Code"),
  CHECK (length("Item Code") <= 10)
);
CREATE TABLE assignment (
  emp_id INTEGER NOT NULL REFERENCES employee(emp_id),
  "Item Id" INTEGER NOT NULL REFERENCES "Product Item"("Item Id"),
  quantity SMALLINT NOT NULL CHECK (quantity BETWEEN 1 AND 50),
  since DATE,
  PRIMARY KEY (emp_id, "Item Id")
);
