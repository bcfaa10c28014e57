'''Runs a test program against BlueZ mocked on a private system bus.'''

import os
import subprocess
import sys

import dbusmock


def main():
    template = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'bluez_pairing.py')
    dbusmock.DBusTestCase.start_system_bus()
    server = dbusmock.DBusTestCase.spawn_server_template(template, {}, stdout=subprocess.DEVNULL)[0]
    try:
        env = dict(os.environ)
        return subprocess.run(sys.argv[1:], env=env, check=False).returncode
    finally:
        server.terminate()
        server.wait()
        dbusmock.DBusTestCase.tearDownClass()


if __name__ == '__main__':
    sys.exit(main())
