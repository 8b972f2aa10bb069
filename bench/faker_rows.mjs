// The benchmark profile's ten columns made by @faker-js/faker, written as CSV.
// usage: node faker_rows.mjs ROWS FILE   (faker is resolved from NODE_PATH)
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";

const require = createRequire(path.join(process.env.FAKER_DIR || ".", "node_modules", "x.js"));
const { faker } = require("@faker-js/faker");

const rows = Number(process.argv[2] || 100000);
const out = fs.openSync(process.argv[3] || "/tmp/faker.csv", "w");
const from = new Date("1950-01-01"), to = new Date("2025-12-31");
const q = (s) => '"' + String(s).replaceAll('"', '""') + '"';
const two = (n) => (n < 10 ? "0" : "") + n;
let buf = '"Id","Quantity","Ratio","Born","First Name","Last Name","Company","Active","Balance","Code"\r\n';
for (let i = 1; i <= rows; i++) {
  const d = faker.date.between({ from, to });
  const money = faker.number.float({ min: 0, max: 100000, fractionDigits: 2 });
  buf += i + "," + faker.number.int({ min: 0, max: 32767 }) + "," +
    faker.number.float({ min: 0, max: 99999.99, fractionDigits: 2 }).toFixed(2) + "," +
    two(d.getDate()) + "/" + two(d.getMonth() + 1) + "/" + d.getFullYear() + "," +
    q(faker.person.firstName()) + "," + q(faker.person.lastName()) + "," +
    q(faker.company.name()) + "," + q(faker.datatype.boolean() ? "True" : "False") + "," +
    money.toFixed(2) + "," +
    q(faker.string.alpha({ length: 2, casing: "upper" }) + "-" + faker.string.numeric(4)) + "\r\n";
  if (buf.length > 1 << 20) {
    fs.writeSync(out, buf);
    buf = "";
  }
}
fs.writeSync(out, buf);
fs.closeSync(out);
