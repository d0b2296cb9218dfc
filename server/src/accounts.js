'use strict';
// Passwords are kept only as salted scrypt hashes; the clear text is never stored or logged.
const crypto = require('node:crypto');

const PARAMS = { N: 16384, r: 8, p: 1, keylen: 32 };

function scrypt(password, salt, { N, r, p, keylen }) {
  return new Promise((resolve, reject) => {
    crypto.scrypt(password, salt, keylen, { N, r, p, maxmem: 64 * 1024 * 1024 }, (err, key) => (err ? reject(err) : resolve(key)));
  });
}

async function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  const key = await scrypt(password, salt, PARAMS);
  return `scrypt$${PARAMS.N}$${PARAMS.r}$${PARAMS.p}$${salt.toString('base64')}$${key.toString('base64')}`;
}

// A hash that matches no password, checked for unknown users so that they take as long to
// refuse as a wrong password.
let dummyHash = null;

async function verifyPassword(password, stored) {
  if (typeof password !== 'string') return false;
  if (!stored) {
    dummyHash = dummyHash || (await hashPassword(crypto.randomBytes(16).toString('hex')));
    stored = dummyHash;
    await verifyPassword(password, stored);
    return false;
  }
  const parts = stored.split('$');
  if (parts.length !== 6 || parts[0] !== 'scrypt') return false;
  const [N, r, p] = parts.slice(1, 4).map(Number);
  const salt = Buffer.from(parts[4], 'base64');
  const want = Buffer.from(parts[5], 'base64');
  const got = await scrypt(password, salt, { N, r, p, keylen: want.length });
  return crypto.timingSafeEqual(got, want);
}

const USERNAME = /^[a-z0-9_.-]{3,20}$/;
// The app's own e-mail test: local part, host, one or more endings of two or three characters.
const EMAIL = /^([\p{L}\p{N}_.-]+)@([\p{L}\p{N}_-]+)((\.[\p{L}\p{N}_]{2,3})+)$/u;

// Returns an error message for registration input, or null when it is acceptable.
function registrationError({ name, username, password, email }) {
  if (typeof name !== 'string' || !name.trim()) return 'Name is empty.';
  if (name.length > 50) return 'Name is too long.';
  if (typeof username !== 'string' || !username) return 'Username is empty.';
  if (!USERNAME.test(username)) return 'Username must be 3 to 20 letters, digits, dots, hyphens or underscores.';
  if (username.startsWith('bot_')) return 'This username is reserved.';
  if (typeof email !== 'string' || !EMAIL.test(email) || email.length > 100) return 'Email is invalid.';
  if (typeof password !== 'string' || !password) return 'Password is empty.';
  if (password.length < 6) return 'Password must be at least 6 characters.';
  if (password.length > 128) return 'Password is too long.';
  return null;
}

module.exports = { hashPassword, verifyPassword, registrationError, EMAIL };
