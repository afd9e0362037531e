% The batch run's work done by Octave, for bench/batch_disk.sh --octave:
% the closed loop exported by the module (torvik_model.m beside this job),
% its step response on the run's grid by lsim, the poles and the static
% error written to a text file, the response drawn into a PNG. Octave's
% own start and the control package's load are part of the job, as they
% are part of the module's.
warning('off', 'all');
pkg load control
torvik_model;
t = linspace(0, 0.5, 101)';
u = ones(size(t));
y = lsim(ss(A, B(:, 1), C, D(1)), u, t);
f = fopen('RESULT.TXT', 'w');
fprintf(f, 'poles:\n');
fprintf(f, '  %.6g %+.6gj\n', [real(p_closed) imag(p_closed)]');
fprintf(f, 'static error at the end: %.6g rad\n', u(end) - y(end));
fprintf(f, '%.6g %.6g\n', [t y]');
fclose(f);
graphics_toolkit('gnuplot');
h = figure('visible', 'off');
plot(t, y, t, u);
xlabel('t, s');
ylabel('rad');
print(h, '-dpng', '-r100', 'RESULT.PNG');
