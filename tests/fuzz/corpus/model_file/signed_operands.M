% TOR_STR.M - the servo drive of the workbench, built of blocks joined by
% named signals, for the calculation module matlab-s.exe.
%
% Before every Start the workbench rewrites the bracketed values of the
% element blocks from the element parameters (gains K1..K11, time constants
% T1..T11, friction f6) and leaves every other byte of this file as it is.
%
% Statements, one to a line:
%   model(NAME)                        names the model
%   input(SIGNAL, ROLE)                an input: ROLE 'control' or 'disturbance'
%   output(SIGNAL, ROLE)               an output: ROLE 'coordinate'
%   junction(NAME, OUT, IN)            OUT = the signed sum of the signals in IN
%   integrator(NAME, OUT, IN)          OUT = the integral of IN, 1/p
%   block(NAME, OUT, IN, 'Zeros',Z, 'Poles',P, 'Gain',K)
%                                      OUT = K (p-z1)(p-z2).../((p-p1)(p-p2)...) IN
% Z, P and K are bracketed vectors of numbers and + - * /, separated by blanks.
% Angles are in radians, torques in newton-metres, times in seconds.

model('tor_str');
input('r', 'control');            % control angle
input('md', 'disturbance');       % load torque on the output shaft
output('theta', 'coordinate');    % angle of the output shaft

% S1 comparison of the control angle with the main feedback
junction('S1', 'e1', '+r -y14');
% TF01 sensing element
block('TF01', 'u1', 'e1', 'Zeros','[]', 'Poles','[]', 'Gain','[2*-0.5/-0.25]');
% S2 summing stage of the electronic amplifier
junction('S2', 'e2', '+u1 -y13 -y11');
% TF02 electronic amplifier
block('TF02', 'u2', 'e2', 'Zeros','[]', 'Poles','[]', 'Gain','[100]');
% TF03 series correcting link
block('TF03', 'u3', 'u2', 'Zeros','[]', 'Poles','[]', 'Gain','[1]');
% TF04 power amplifier
block('TF04', 'u4', 'u3', 'Zeros','[]', 'Poles','[]', 'Gain','[20]');
% S3 motor voltage: the amplifier's output less the back EMF
junction('S3', 'u5', '+u4 -y9');
% TF05 motor
block('TF05', 'M', 'u5', 'Zeros','[]', 'Poles','[ -1/0.2]', 'Gain','[0.39/0.2]');
% S4 torque balance on the motor shaft
junction('S4', 'Mn', '+M -y8 -y71');
% TF06 transfer by the reduced moment of inertia of the armature
block('TF06', 'eps', 'Mn', 'Zeros','[]', 'Poles','[]', 'Gain','[450]');
% I1 and I2: acceleration to velocity to angle of the motor shaft
integrator('I1', 'w', 'eps');
integrator('I2', 'phi', 'w');
% TF08 friction
block('TF08', 'y8', 'w', 'Zeros','[]', 'Poles','[]', 'Gain','[0.1]');
% TF09 back EMF
block('TF09', 'y9', 'w', 'Zeros','[]', 'Poles','[]', 'Gain','[2.567]');
% TF10 accelerometer
block('TF10', 'y10', 'eps', 'Zeros','[]', 'Poles','[]', 'Gain','[0]');
% TF11 correcting link of the acceleration feedback
block('TF11', 'y11', 'y10', 'Zeros','[ -1/1]', 'Poles','[ -1/0.0005]', 'Gain','[1*1/0.0005]');
% TF12 tachogenerator
block('TF12', 'y12', 'w', 'Zeros','[]', 'Poles','[]', 'Gain','[0]');
% TF13 correcting link of the velocity feedback
block('TF13', 'y13', 'y12', 'Zeros','[ -1/0.03]', 'Poles','[ -1/0.4]', 'Gain','[1*0.03/0.4]');
% TF14 main feedback
block('TF14', 'y14', 'theta', 'Zeros','[]', 'Poles','[]', 'Gain','[0]');
% TF71 gearbox: the load torque brought to the motor shaft
block('TF71', 'y71', 'md', 'Zeros','[]', 'Poles','[]', 'Gain','[0.005]');
% TF07 gearbox: the motor shaft's angle brought to the output shaft
block('TF07', 'theta', 'phi', 'Zeros','[]', 'Poles','[]', 'Gain','[0.005]');

% The element blocks end here (TF).
