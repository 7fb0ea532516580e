// Converts sRGB to CIELAB (D65), stored as L / 100, (a + 128) / 255, (b + 128) / 255 and alpha.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;

vec3 toLinear(vec3 c)
{
	return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

float labF(float t)
{
	return t > 0.008856 ? pow(t, 1.0 / 3.0) : 7.787 * t + 16.0 / 116.0;
}

void main()
{
	vec4 c = texture2D(Nb, m);
	vec3 l = toLinear(c.rgb);
	vec3 xyz = vec3(dot(l, vec3(0.4124, 0.3576, 0.1805)) / 0.95047,
		dot(l, vec3(0.2126, 0.7152, 0.0722)),
		dot(l, vec3(0.0193, 0.1192, 0.9505)) / 1.08883);
	vec3 f = vec3(labF(xyz.x), labF(xyz.y), labF(xyz.z));
	vec3 lab = vec3(116.0 * f.y - 16.0, 500.0 * (f.x - f.y), 200.0 * (f.y - f.z));
	gl_FragColor = vec4(lab.x / 100.0, (lab.y + 128.0) / 255.0, (lab.z + 128.0) / 255.0, c.a);
}
