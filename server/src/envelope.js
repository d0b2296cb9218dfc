'use strict';
// The answer envelope every request is acknowledged with.
const OK = (result = '', message = '') => ({ status: 'success', result, message, statusCode: '200' });
// A refusal carries no result: null reads as an absent key whatever record the caller decodes.
const FAIL = (message, status = 'failed') => ({ status, result: null, message, statusCode: '400' });
const LIST = (result) => ({ status: 'success', result, message: '', statusCode: '200' });

module.exports = { OK, FAIL, LIST };
