-- A schema for db fill: a self-reference, a cycle of two tables with one nullable edge, a
-- primary key of two foreign keys, a unique pair, AUTO_INCREMENT and generated columns,
-- CHECKs, the common types, and names with spaces and mixed case.
CREATE TABLE `Department` (
  dept_id INT AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(40) NOT NULL UNIQUE,
  manager_id INT NULL,
  budget DECIMAL(12,2) CHECK (budget BETWEEN 1000 AND 500000)
) ENGINE=InnoDB;
CREATE TABLE employee (
  emp_id INT AUTO_INCREMENT PRIMARY KEY,
  first_name VARCHAR(30) NOT NULL,
  last_name VARCHAR(30) NOT NULL,
  email VARCHAR(60) NOT NULL UNIQUE,
  dept_id INT NOT NULL,
  boss_id INT NULL,
  hired DATE NOT NULL,
  salary DECIMAL(10,2) NOT NULL CHECK (salary > 0),
  grade INT NOT NULL CHECK (grade >= 1 AND grade <= 9),
  status VARCHAR(10) NOT NULL CHECK (status IN ('active', 'leave', 'gone')),
  active BOOLEAN NOT NULL,
  full_name VARCHAR(61) AS (CONCAT(first_name, ' ', last_name)) VIRTUAL,
  FOREIGN KEY (dept_id) REFERENCES `Department`(dept_id),
  FOREIGN KEY (boss_id) REFERENCES employee(emp_id)
) ENGINE=InnoDB;
ALTER TABLE `Department` ADD FOREIGN KEY (manager_id) REFERENCES employee(emp_id);
CREATE TABLE `Product Item` (
  `Item Id` BIGINT AUTO_INCREMENT PRIMARY KEY,
  `Item Code` VARCHAR(12) NOT NULL,
  `Maker` VARCHAR(30) NOT NULL,
  price DECIMAL(8,2) NOT NULL CHECK (price >= 0.5),
  weight DOUBLE,
  description TEXT,
  created_at DATETIME NOT NULL,
  `In Stock` TINYINT UNSIGNED NOT NULL DEFAULT 0,
  UNIQUE (`Maker`, `Item Code`),
  CHECK (CHAR_LENGTH(`Item Code`) <= 10)
) ENGINE=InnoDB;
CREATE TABLE assignment (
  emp_id INT NOT NULL,
  `Item Id` BIGINT NOT NULL,
  quantity SMALLINT NOT NULL CHECK (quantity BETWEEN 1 AND 50),
  since DATE,
  at_time TIME,
  PRIMARY KEY (emp_id, `Item Id`),
  FOREIGN KEY (emp_id) REFERENCES employee(emp_id),
  FOREIGN KEY (`Item Id`) REFERENCES `Product Item`(`Item Id`)
) ENGINE=InnoDB;
