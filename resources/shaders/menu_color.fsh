// Colour picker plane: hue along x, saturation along y, value Zb.
precision mediump float;

varying vec2 m;

uniform float Zb;
uniform vec4 S;

vec3 hsvToRgb(vec3 hsv)
{
	vec3 k = clamp(abs(mod(hsv.x * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
	return hsv.z * mix(vec3(1.0), k, hsv.y);
}

void main()
{
	gl_FragColor = vec4(hsvToRgb(vec3(m.x, 1.0 - m.y, Zb)), S.a);
}
