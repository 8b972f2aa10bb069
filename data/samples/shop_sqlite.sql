-- The sample shop: categories, products, customers, orders and their lines.
-- SQLite dialect; the embedded default database shop.db is built from this script.
CREATE TABLE categories (
  category_id INTEGER PRIMARY KEY,
  name VARCHAR(40) NOT NULL UNIQUE,
  description TEXT
);
CREATE TABLE products (
  product_id INTEGER PRIMARY KEY,
  category_id INTEGER NOT NULL REFERENCES categories (category_id),
  sku CHAR(12) NOT NULL UNIQUE,
  name VARCHAR(60) NOT NULL,
  unit_price DECIMAL(10,2) NOT NULL DEFAULT 0,
  weight_kg DOUBLE PRECISION,
  stock BIGINT NOT NULL DEFAULT 0,
  discontinued BOOLEAN NOT NULL DEFAULT 0,
  picture BLOB
);
CREATE TABLE customers (
  customer_id INTEGER PRIMARY KEY,
  first_name VARCHAR(30) NOT NULL,
  last_name VARCHAR(30) NOT NULL,
  email VARCHAR(80) NOT NULL UNIQUE,
  birth_date DATE,
  credit_limit DECIMAL(12,2) DEFAULT 1000,
  created_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE orders (
  order_id INTEGER PRIMARY KEY,
  customer_id INTEGER NOT NULL REFERENCES customers (customer_id),
  order_date DATE NOT NULL,
  delivery_time TIME,
  placed_at TIMESTAMP NOT NULL,
  status CHAR(1) NOT NULL DEFAULT 'N',
  total DECIMAL(12,2) NOT NULL DEFAULT 0,
  paid BOOLEAN NOT NULL DEFAULT 0,
  notes TEXT
);
CREATE INDEX ix_orders_customer ON orders (customer_id);
CREATE TABLE order_lines (
  order_id INTEGER NOT NULL REFERENCES orders (order_id),
  line_no SMALLINT NOT NULL,
  product_id INTEGER NOT NULL REFERENCES products (product_id),
  quantity INTEGER NOT NULL DEFAULT 1,
  unit_price DECIMAL(10,2) NOT NULL,
  PRIMARY KEY (order_id, line_no)
);

INSERT INTO categories VALUES (1, 'Tools', 'Hand and power tools');
INSERT INTO categories VALUES (2, 'Garden', NULL);
INSERT INTO products VALUES (1, 1, 'TL-HAM-0001', 'Claw hammer', 14.95, 0.65, 120, 0, NULL);
INSERT INTO products VALUES (2, 1, 'TL-SAW-0002', 'Panel saw', 22.50, 0.9, 40, 0, X'89504E47');
INSERT INTO products VALUES (3, 2, 'GD-HOS-0003', 'Garden hose 25 m', 31.00, 2.4, 0, 1, NULL);
INSERT INTO customers VALUES (1, 'Ada', 'Brennan', 'ada.brennan@example.com', '1984-03-17', 2500.00, '2024-01-05 09:12:00');
INSERT INTO customers VALUES (2, 'Tomas', 'Okafor', 'tomas.okafor@example.com', NULL, 1000.00, '2024-02-11 16:40:30');
INSERT INTO orders VALUES (1, 1, '2024-03-01', '10:30:00', '2024-02-28 18:05:00', 'S', 52.40, 1, 'Leave at the back door');
INSERT INTO orders VALUES (2, 2, '2024-03-04', NULL, '2024-03-03 08:00:00', 'N', 31.00, 0, NULL);
INSERT INTO order_lines VALUES (1, 1, 1, 2, 14.95);
INSERT INTO order_lines VALUES (1, 2, 2, 1, 22.50);
INSERT INTO order_lines VALUES (2, 1, 3, 1, 31.00);
